#pragma once

#include <QFrame>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TranslationsManager;

// The login form of the main window's start page. It never talks to the server itself: it asks
// for a login through login() and is told of the connection's progress and the login's outcome
// through its slots.
class LoginWindow : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString urlStyle READ urlStyle WRITE setUrlStyle)

public:
    explicit LoginWindow(QWidget* parent = nullptr);
    ~LoginWindow() override;

    // The connection is up and the versions agree, so a login may go out.
    void setVersionChecked(bool checked);
    bool isVersionChecked() const { return m_ready; }
    void setUserName(const QString& name);
    void setPassword(const QString& password);
    void setInitialFocus();
    // Not owned; fills the (hidden) language choice.
    void setTranslationsManager(TranslationsManager* translations);

    // Pops the wait cursor the owner pushed when it sent the login. By default the
    // application's override cursor is restored when one is set; an owner that counts its own
    // pushes hands in its pop here so a refusal never pops a cursor somebody else pushed.
    void setCursorRestorer(std::function<void()> restore);

    QString urlStyle() const { return m_urlStyle; }
    void setUrlStyle(const QString& style);

    QLineEdit* loginEdit() const;
    QLineEdit* passwordEdit() const;
    QPushButton* loginButton() const;
    QPushButton* createUserButton() const;
    QLabel* resetPasswordLabel() const;
    QComboBox* languageSelection() const;
    bool isShaking() const { return m_shakeTimer.isActive(); }

    // The text of a refusal; status 2 has none of its own, it shakes the form instead.
    static QString loginFailureText(qint32 status);

signals:
    void login(const QString& username, const QString& password);
    void createUser();
    void resetPassword();

public slots:
    void onLoginFailed(qint32 loginResponseStatus);
    void onConnecting();
    void onConnected();
    void onDisconnected();
    void on_loginButton_clicked();
    void on_createUserButton_clicked();
    void on_loginEdit_textChanged();
    void on_passwordEdit_textChanged();
    void onShakeTimer();
    void onLanguageSelectionCurrentIndexChanged(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QGridLayout* gridLayout = nullptr;
        QLabel* largeText = nullptr;
        QLabel* label_2 = nullptr;
        QLineEdit* loginEdit = nullptr;
        QLabel* label_3 = nullptr;
        QLineEdit* passwordEdit = nullptr;
        QPushButton* loginButton = nullptr;
        QPushButton* createUserButton = nullptr;
        QLabel* resetPasswordLabel = nullptr;
        QLabel* label_1 = nullptr;
        QComboBox* languageSelection = nullptr;
    };

    void setupForm();
    void retranslateForm();
    void updateResetPasswordLink();
    void updateLoginButton();

    std::unique_ptr<Form> m_form;
    bool m_ready = false;
    QTimer m_shakeTimer;
    QString m_urlStyle;
    int m_shakeStep = 0;
    // The caption says "Connecting..." until the connection is up, in every language.
    bool m_connecting = false;
    TranslationsManager* m_translations = nullptr;
    std::function<void()> m_restoreCursor;
};
