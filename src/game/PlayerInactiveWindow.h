#pragma once

#include "ui/MahjongDialog.h"

#include <memory>

class QLabel;
class QPushButton;
class QWidget;
class WrappedLabelFitter;

// The server marked the seated own player inactive. One showing sends at most one
// reactivation: the button stays disabled after a click until the window is shown again.
class PlayerInactiveWindow : public MahjongDialog {
    Q_OBJECT
public:
    explicit PlayerInactiveWindow(QWidget* parent);
    ~PlayerInactiveWindow() override;

    void setVisible(bool visible) override;

signals:
    void reactivateButtonClicked();
    void leaveButtonClicked();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void onReactivateButtonClicked();

private:
    struct Form;

    void setupForm();
    void retranslateUi();

    std::unique_ptr<Form> m_form;
    WrappedLabelFitter* m_fitter = nullptr;
};
