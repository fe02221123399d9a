#pragma once

#include "ui/MahjongDialog.h"

#include <memory>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Over the table while the own player waits at a table with free seats: how many players are
// still missing, and the way to leave or to invite. It only raises signals; the table window
// decides when it is up.
class WaitingForPlayersWindow : public MahjongDialog {
    Q_OBJECT
public:
    explicit WaitingForPlayersWindow(QWidget* parent);
    ~WaitingForPlayersWindow() override;

    void setLeaveButtonEnabled(bool enabled);

    int seats() const { return m_seats; }
    QWidget* form() const { return m_content; }
    QLabel* mainText() const;
    QPushButton* leaveButton() const;
    QPushButton* inviteButton() const;

signals:
    void leaveButtonClicked();
    void inviteButtonClicked();

public slots:
    // Updates the text for a positive count; none left hides the window. Never shows it.
    void onSeatsRemaining(int seats);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* mainText = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QPushButton* leaveButton = nullptr;
        QPushButton* inviteButton = nullptr;
    };

    void setupForm();
    void retranslateUi();

    std::unique_ptr<Form> m_form;
    QWidget* m_content;
    int m_seats = 0;
};
