#pragma once

#include "ui/MahjongDialog.h"

#include <memory>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// Asks an account that still has a provisional name for its permanent screen name. It only
// collects a non-empty name; the server judges it, and its answer replaces or removes the
// dialog, so the inputs stay disabled once a name went out.
class SetScreennameDialog : public MahjongDialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 318;

    explicit SetScreennameDialog(QWidget* parent);
    ~SetScreennameDialog() override;

    QLineEdit* screennameEdit() const;
    QPushButton* setButton() const;
    QLabel* errorMessage() const;

signals:
    void setScreenname(QString screenname);

public slots:
    void setClicked();
    void textChanged(QString text);
    // A non-empty message shows above the edit, as plain text; an empty one hides the line.
    void setErrorMessage(QString message);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* label = nullptr;
        QLabel* label1 = nullptr;
        QLabel* errorMessage = nullptr;
        QLineEdit* screennameEdit = nullptr;
        QHBoxLayout* buttonLayout = nullptr;
        QPushButton* setButton = nullptr;
    };

    void setupForm(QFrame* content);
    void retranslateUi();
    void fitWrappedLabels();

    std::unique_ptr<Form> m_form;
    QFrame* m_content;
};
