#pragma once

#include "domain/TableInfo.h"
#include "ui/MahjongDialog.h"

#include <QDateTime>

#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class TimerView;
class WrappedLabelFitter;

// A hand ended without a winner: the washout picture, the reason where there is one, the
// time to the next hand and the buttons that fit the table's game type. Any button hides it.
class WashoutWindow : public MahjongDialog {
    Q_OBJECT
public:
    // Hand-end reasons that have a text.
    enum Reason {
        NineTerminals = 6,
        FourKongs = 7,
        SameWindDiscard = 8,
        AllRiichi = 9,
    };

    explicit WashoutWindow(QWidget* parent);
    ~WashoutWindow() override;

    void setReason(int reason);
    void setGameOver(bool gameOver);
    // A watcher has no seat and is offered only "Ok".
    void setWatching(bool watching);
    void setTableInfo(const TableInfo& ti);
    // Shows the countdown only while the end lies ahead on the server's clock.
    void setNextHandTime(const QDateTime& end);
    void hideNextHandTime();

    int reason() const { return m_reason; }
    TimerView* nextRoundTimer() const;

signals:
    void readyButtonClicked();
    void leaveButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void setupForm();
    void retranslateUi();
    void loadPicture();
    void updateButtons();

    std::unique_ptr<Form> m_form;
    WrappedLabelFitter* m_fitter = nullptr;
    bool m_watching = false;
    // 4 has no text.
    int m_reason = 4;
    TableInfo m_tableInfo;
    bool m_gameOver = false;
};
