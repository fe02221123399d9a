#pragma once

#include "ui/MahjongDialog.h"

#include <QImage>
#include <QModelIndex>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;
class QVBoxLayout;

// Lets the player pick a stock avatar or a picture file of their own. The chosen image
// goes out through changeAvatar; the wait cursor shows until the owner reports the
// upload's outcome through onChangeAvatarSucceded or onChangeAvatarFailed.
class AvatarDialog : public MahjongDialog {
    Q_OBJECT
public:
    // Asks for a file to open: (parent, caption, starting directory, filter) -> path, or
    // an empty path when the user chose none.
    using FileChooser = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;

    explicit AvatarDialog(QWidget* parent);
    ~AvatarDialog() override;

    // Replaces the system file dialog (tests); an empty chooser restores it.
    static void setFileChooser(FileChooser chooser);

    QStandardItemModel* model() const { return m_model; }
    QListView* avatarView() const;
    // Whether this dialog holds the wait cursor.
    bool isWaiting() const { return m_waiting; }

signals:
    void changeAvatar(QImage pixmap);

public slots:
    void onChangeAvatarSucceded();
    void onChangeAvatarFailed();
    void on_customButton_clicked();
    void on_cancelButton_clicked();
    void on_okButton_clicked();
    void onAvatarDoubleClicked(QModelIndex index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* label = nullptr;
        QListView* avatarView = nullptr;
        QLabel* label_2 = nullptr;
        QHBoxLayout* buttonLayout = nullptr;
        QPushButton* customButton = nullptr;
        QPushButton* okButton = nullptr;
        QPushButton* cancelButton = nullptr;
    };

    void setupForm(QWidget* content);
    void retranslateUi();
    void loadStockAvatars();
    void choose(const QImage& image);
    void restoreCursor();
    void warn(const QString& text);

    std::unique_ptr<Form> m_form;
    QWidget* m_content;
    QStandardItemModel* m_model;
    // The dialog pushes one wait cursor at most and pops only its own.
    bool m_waiting = false;
};
