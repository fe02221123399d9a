#pragma once

#include "ui/MahjongDialog.h"

#include <QDialogButtonBox>

#include <functional>

class QAbstractButton;
class QLabel;
class QPushButton;

// Message boxes that do not block: the entry points return the shown box at once and the
// answer arrives later through finished(int): the standard button pressed, or 0 when the
// box was closed without one.
namespace ModelessMsgBox {

class MsgBox : public MahjongDialog {
    Q_OBJECT
public:
    MsgBox(const QString& title, const QString& text, QWidget* parent);

    QDialogButtonBox* buttonBox() const { return m_buttonBox; }
    QLabel* textLabel() const { return m_label; }
    // The button chosen as default while the buttons were added, or nullptr.
    QPushButton* defaultButton() const { return m_defaultButton; }
    void setDefaultButton(QPushButton* button);
    bool isFinished() const { return m_finished; }

signals:
    void finished(int result);

public slots:
    void onClicked(QAbstractButton* button);
    void onFinished(int result);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Answers once; a second click or close before the deferred delete is ignored.
    void finish(int result);

    QPushButton* m_defaultButton = nullptr;
    QLabel* m_label = nullptr;
    QDialogButtonBox* m_buttonBox = nullptr;
    bool m_finished = false;
};

namespace detail {

// Lives beside the box (same parent), so the handler still runs while the box goes away.
class MsgBoxFinishedHelper : public QObject {
    Q_OBJECT
public:
    MsgBoxFinishedHelper(std::function<void(int)> handler, QObject* parent);

public slots:
    void onFinished(int result);

private:
    std::function<void(int)> m_handler;
};

// Builds the box with the buttons of the mask (bits 0x400 to 0x8000000, in increasing
// order); not shown yet.
MsgBox* createMsgBox(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton);

}

// parent must not be null: the box lives inside it, centred.
MsgBox* information(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
MsgBox* warning(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
MsgBox* critical(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
MsgBox* question(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Yes | QDialogButtonBox::No,
    QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);

// Calls handler once with the box's result. The handler is kept by the box's parent, so
// it is dropped, never called, when the parent goes before the user answers.
void setFinishedHandler(MsgBox* box, std::function<void(int)> handler);

}
