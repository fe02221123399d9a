/*
 * Declares a QFrame form for creating an account. The static validators check single values
 * against the public length and age limits, and canCreate() judges the whole form. A finished form
 * leaves through the registerUser signal, and the owner answers through onRegisterSucceeded or
 * onRegisterFailed. The text-change and editing-finished slots come in matching sets of four, one
 * per input field, alongside four touched flags and four show*Message helpers. The form tracks a
 * wait cursor it pushes in m_waiting, which pushWaitCursor and popWaitCursor keep paired.
 */
#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The in-client form for a new account. It checks the input while the user types, asks the
// owner to register through registerUser() and, once an active account exists, to log it in
// through doLogin().
class CreateUserWindow : public QFrame {
    Q_OBJECT

public:
    // Public compile-time constants, so callers can read the limits without an instance.
    static constexpr int MinUserNameLength = 3;
    static constexpr int MaxUserNameLength = 16;
    static constexpr int MinPasswordLength = 6;
    static constexpr int MaxPasswordLength = 20;
    static constexpr int MinimumAge = 18;

    explicit CreateUserWindow(QWidget* parent = nullptr);
    ~CreateUserWindow() override;

    // Set once the server accepted an active account; read by the owner after the login.
    bool justRegistered() const { return m_justRegistered; }

    // Static and independent of any form state, so they can be called without a window.
    static bool isValidUserName(const QString& name);
    static bool isValidEmail(const QString& email);
    static bool isValidPassword(const QString& password);
    // Unlike the validators it is a member, so its answer can depend on the state of this form's
    // widgets and flags.
    bool canCreate() const;

    // Each accessor hands out a pointer held in m_form.
    QLineEdit* loginEdit() const;
    QLineEdit* emailEdit() const;
    QLineEdit* passwordEdit() const;
    QLineEdit* repeatPasswordEdit() const;
    QCheckBox* ageCheckBox() const;
    QCheckBox* tcCheckBox() const;
    QPushButton* createButton() const;
    QPushButton* cancelButton() const;
    QLabel* userNameValidationLabel() const;
    QLabel* emailValidationLabel() const;
    QLabel* passwordValidationLabel() const;
    QLabel* repeatPasswordValidationLabel() const;
    QLabel* tcUrl() const;
    // Whether this form holds a wait cursor it pushed.
    bool isWaiting() const { return m_waiting; }

signals:
    void doLogin(const QString& user, const QString& password);
    void cancelPressed();
    void registerUser(const QString& username, const QString& password, const QString& email);
    void termsPressed();

public slots:
    void onRegisterSucceeded(bool active);
    void onRegisterFailed(const QString& reason);
    // The slot names follow Qt's on_<objectName>_<signal> pattern, which matches the object names
    // given to the form's widgets.
    void on_createButton_clicked();
    void on_cancelButton_clicked();
    void on_ageCheckBox_stateChanged();
    void on_tcCheckBox_stateChanged();
    void on_loginEdit_textChanged();
    void on_passwordEdit_textChanged();
    void on_repeatPasswordEdit_textChanged();
    void on_emailEdit_textChanged();
    void on_loginEdit_editingFinished();
    void on_emailEdit_editingFinished();
    void on_passwordEdit_editingFinished();
    void on_repeatPasswordEdit_editingFinished();

protected:
    void changeEvent(QEvent* event) override;

private:
    // A plain table of widget pointers, each starting as nullptr until setupForm fills it.
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QLabel* header = nullptr;
        QLabel* userNameLabel = nullptr;
        QLineEdit* loginEdit = nullptr;
        QLabel* userNameValidationLabel = nullptr;
        QLabel* label_7 = nullptr;
        QLineEdit* emailEdit = nullptr;
        QLabel* emailValidationLabel = nullptr;
        QLabel* passwordLabel = nullptr;
        QLineEdit* passwordEdit = nullptr;
        QLabel* passwordValidationLabel = nullptr;
        QLabel* label_4 = nullptr;
        QLineEdit* repeatPasswordEdit = nullptr;
        QLabel* repeatPasswordValidationLabel = nullptr;
        QCheckBox* ageCheckBox = nullptr;
        QHBoxLayout* termsLayout = nullptr;
        QCheckBox* tcCheckBox = nullptr;
        QLabel* tcUrl = nullptr;
        QHBoxLayout* buttonLayout = nullptr;
        QPushButton* createButton = nullptr;
        QPushButton* cancelButton = nullptr;
    };

    void setupForm();
    void retranslateForm();
    void setClassTexts();
    void connectForm();
    void updateCreateButton();
    void setFieldsEnabled(bool enabled);
    void pushWaitCursor();
    void popWaitCursor();
    QWidget* boxParent();

    void showUserNameMessage();
    void showEmailMessage();
    void showPasswordMessage();
    void showRepeatMessage();

    // Owns the pointer table itself; the widgets it points to are separate objects.
    std::unique_ptr<Form> m_form;
    // One flag for each of the four input fields, matching the four show*Message helpers and the
    // four editingFinished slots; each starts false on a new form.
    bool m_userNameTouched = false;
    bool m_emailTouched = false;
    bool m_passwordTouched = false;
    bool m_repeatTouched = false;
    bool m_justRegistered = false;
    // Tracks whether pushWaitCursor has pushed a cursor that popWaitCursor has not yet removed.
    bool m_waiting = false;
};
