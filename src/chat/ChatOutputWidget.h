#pragma once

#include "chat/ChatLines.h"

#include <QDateTime>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <map>
#include <utility>

class QContextMenuEvent;

// The read-only transcript of a chat: time-stamped lines kept in time order (late lines such
// as room history or slow sender lookups trigger one rebuild), a date line whenever the day
// changes, sender names as links to the player menu, and every colour from a property so the
// style sheet decides the look. A change of language rewrites the times, the date lines and
// the client's own lines; what people wrote stays as it came.
class ChatOutputWidget : public QTextBrowser {
    Q_OBJECT
    Q_PROPERTY(QColor timeColor READ timeColor WRITE setTimeColor)
    Q_PROPERTY(QColor nickColor READ nickColor WRITE setNickColor)
    Q_PROPERTY(QColor unknownNickColor READ unknownNickColor WRITE setUnknownNickColor)
    Q_PROPERTY(QString unknownNickStyle READ unknownNickStyle WRITE setUnknownNickStyle)
    Q_PROPERTY(QColor managerNickColor READ managerNickColor WRITE setManagerNickColor)
    Q_PROPERTY(QString managerNickStyle READ managerNickStyle WRITE setManagerNickStyle)
    Q_PROPERTY(QColor chatMessageColor READ chatMessageColor WRITE setChatMessageColor)
    Q_PROPERTY(QColor systemMessageColor READ systemMessageColor WRITE setSystemMessageColor)
    Q_PROPERTY(QColor dateSeparatorColor READ dateSeparatorColor WRITE setDateSeparatorColor)

public:
    enum SenderKind { Unknown = 0, User = 1, Manager = 2 };
    Q_ENUM(SenderKind)

    // Lines kept; older ones (by time) are dropped, so a long session cannot grow without end.
    static constexpr int maxLines = 2000;
    static constexpr int repopulateDelayMs = 500;

    explicit ChatOutputWidget(QWidget* parent = nullptr);
    ~ChatOutputWidget() override;

    // nick and text are plain text as the peer sent them.
    void addMessage(const QDateTime& time, const QString& nick, const QString& text, SenderKind kind);
    // text is plain text; names inside it are shown as typed.
    void addSystemMessage(const QDateTime& time, const QString& text);
    // A line the client writes: text is asked again after a change of language.
    void addSystemMessage(const QDateTime& time, const std::function<QString()>& text);

    int lineCount() const { return int(m_lines.size()); }
    bool isRepopulatePending() const { return m_repopulatePending; }

    QColor timeColor() const { return m_style.timeColor; }
    void setTimeColor(const QColor& color) { m_style.timeColor = color; }
    QColor nickColor() const { return m_style.nickColor; }
    void setNickColor(const QColor& color) { m_style.nickColor = color; }
    QColor unknownNickColor() const { return m_style.unknownNickColor; }
    void setUnknownNickColor(const QColor& color) { m_style.unknownNickColor = color; }
    QString unknownNickStyle() const { return m_style.unknownNickStyle; }
    void setUnknownNickStyle(const QString& style) { m_style.unknownNickStyle = style; }
    QColor managerNickColor() const { return m_style.managerNickColor; }
    void setManagerNickColor(const QColor& color) { m_style.managerNickColor = color; }
    QString managerNickStyle() const { return m_style.managerNickStyle; }
    void setManagerNickStyle(const QString& style) { m_style.managerNickStyle = style; }
    QColor chatMessageColor() const { return m_style.chatMessageColor; }
    void setChatMessageColor(const QColor& color) { m_style.chatMessageColor = color; }
    QColor systemMessageColor() const { return m_style.systemMessageColor; }
    void setSystemMessageColor(const QColor& color) { m_style.systemMessageColor = color; }
    QColor dateSeparatorColor() const { return m_style.dateSeparatorColor; }
    void setDateSeparatorColor(const QColor& color) { m_style.dateSeparatorColor = color; }

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    // The menu of a user was asked for, at a global position.
    void userMenuRequested(QString nick, QPoint pos);

public slots:
    void onAnchorClicked(const QUrl& url);
    void repopulateMessages();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lines of the same time keep their order of arrival.
    using Key = std::pair<QDateTime, quint64>;
    // A person's line (nick and text as sent) or a system line (text, asked when shown).
    struct Line {
        bool person = false;
        QString nick;
        QString text;
        SenderKind kind = Unknown;
        std::function<QString()> systemText;
    };

    void appendLine(const QDateTime& time, Line line);
    void showLine(const QDateTime& localTime, const Line& line);
    QString lineHtml(const QDateTime& localTime, const Line& line) const;
    void scrollToEnd();
    // The user of a "user" link; empty for other links.
    static QString userOfLink(const QUrl& url);

    ChatLines::Style m_style;
    QDateTime m_lastShown;
    bool m_repopulatePending = false;
    std::map<Key, Line> m_lines;
    quint64 m_arrivals = 0;
    QTimer m_repopulateTimer;
};
