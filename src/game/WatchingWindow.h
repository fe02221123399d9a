#pragma once

#include "ui/MahjongDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class WrappedLabelFitter;

// The own player watches a table where no game is in progress: join or leave, and a line
// saying so when the player came to watching from a lost seat.
class WatchingWindow : public MahjongDialog {
    Q_OBJECT
public:
    explicit WatchingWindow(QWidget* parent);
    ~WatchingWindow() override;

    // True when the player opened the table to watch it; false when a seat was lost.
    void setWatchingOnly(bool watchingOnly);

signals:
    void leaveButtonClicked();
    void joinButtonClicked();

public slots:
    void onJoinableChanged(bool joinable);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void setupForm();
    void retranslateUi();

    std::unique_ptr<Form> m_form;
    WrappedLabelFitter* m_fitter = nullptr;
};
