#pragma once

#include "domain/ServerTypes.h"
#include "domain/TableInfo.h"
#include "ui/MahjongDialog.h"

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;
class TableNames;
class UTimer;
class WrappedLabelFitter;

// The server offers the own player a seat: the table's name and terms, a countdown to the
// automatic unseat and the choice to play or leave. The window only raises signals; the
// game window turns them into requests, and nothing is sent when the countdown runs out.
class SeatedWindow : public MahjongDialog {
    Q_OBJECT
public:
    // names may be null: the table's own name is shown then.
    SeatedWindow(TableNames* names, QWidget* parent);
    ~SeatedWindow() override;

    void startCountdown(const TimeSpan& span);
    // Stops the countdown and clears its text.
    void stopCountdown();

    const TableInfo& tableInfo() const { return m_tableInfo; }
    UTimer* countdown() const { return m_countdown; }

signals:
    void leaveButtonClicked();
    void playButtonClicked();
    void timeout();

public slots:
    void onTableInfo(TableInfo ti);

private slots:
    void onLeaveButtonClicked();
    void onPlayButtonClicked();
    void onTimerUpdate(int left_ms);
    void onTableNamesUpdated();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form;

    void setupForm();
    void retranslateUi();
    void showCountdownText();

    std::unique_ptr<Form> m_form;
    UTimer* m_countdown;
    WrappedLabelFitter* m_fitter = nullptr;
    TableInfo m_tableInfo;
    TableNames* m_names;
    bool m_hasTableInfo = false;
    // The whole seconds the countdown text shows; 0 for none.
    qint64 m_secondsShown = 0;
};
