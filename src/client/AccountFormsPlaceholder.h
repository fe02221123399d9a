/*
 * Declares three frames that give the main window the calls it makes and the object names the
 * style sheet selects, with little behavior behind them. LoginWindow holds user and password edits
 * and two buttons. Its login button stays disabled until setVersionChecked(true), and a click
 * emits login() with both texts. CreateUserWindow and PreferencesWindow set only their object
 * names and declare signals that nothing inside them emits. Their slots do nothing, and
 * justRegistered() answers false.
 */
#pragma once

// Stand-ins for the login, registration and preferences forms until those forms are merged:
// the interfaces the main window uses and the object names the style sheet selects.

#include "ui/ModelessMsgBox.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

class TranslationsManager;

class LoginWindow : public QFrame {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr)
        : QFrame(parent)
        , m_login(new QLineEdit(this))
        , m_password(new QLineEdit(this))
        , m_button(new QPushButton(this))
        , m_createUser(new QPushButton(this))
    {
        setObjectName(QStringLiteral("loginWindow"));
        m_login->setObjectName(QStringLiteral("loginEdit"));
        m_password->setObjectName(QStringLiteral("passwordEdit"));
        m_password->setEchoMode(QLineEdit::Password);
        m_button->setObjectName(QStringLiteral("loginButton"));
        m_createUser->setObjectName(QStringLiteral("createUserButton"));
        m_button->setText(QStringLiteral("Login"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_login);
        layout->addWidget(m_password);
        layout->addWidget(m_button);
        layout->addWidget(m_createUser);
        // setVersionChecked() is the only place here that enables the button again.
        m_button->setEnabled(false);
        connect(m_button, &QPushButton::clicked, this, [this] { emit login(m_login->text(), m_password->text()); });
        connect(m_createUser, &QPushButton::clicked, this, &LoginWindow::createUser);
    }

    void setVersionChecked(bool checked)
    {
        m_ready = checked;
        m_button->setEnabled(checked);
    }
    bool isVersionChecked() const { return m_ready; }
    void setUserName(const QString& name) { m_login->setText(name); }
    void setPassword(const QString& password) { m_password->setText(password); }
    // Focus goes to the user name while it is empty, otherwise to the password; a name set
    // beforehand puts the cursor in the password field.
    void setInitialFocus() { (m_login->text().isEmpty() ? m_login : m_password)->setFocus(); }
    void setTranslationsManager(TranslationsManager*) { }
    QLineEdit* loginEdit() const { return m_login; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* loginButton() const { return m_button; }
    bool isShaking() const { return m_shaken; }

signals:
    void login(const QString& username, const QString& password);
    void createUser();
    void resetPassword();

public slots:
    // Status 2 clears the password and sets the flag that isShaking() reports, without a box; any
    // other status shows a modeless warning.
    void onLoginFailed(qint32 status)
    {
        if (status == 2) {
            m_password->clear();
            m_shaken = true;
            return;
        }
        ModelessMsgBox::warning(this, QStringLiteral("Login failed"), QStringLiteral("Unknown login failure!"));
    }
    void onConnecting() { }
    void onConnected() { }
    void onDisconnected() { }

private:
    QLineEdit* m_login;
    QLineEdit* m_password;
    QPushButton* m_button;
    QPushButton* m_createUser;
    bool m_ready = false;
    bool m_shaken = false;
};

class CreateUserWindow : public QFrame {
    Q_OBJECT
public:
    explicit CreateUserWindow(QWidget* parent = nullptr)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("createUserWindow"));
    }
    bool justRegistered() const { return false; }

signals:
    void cancelPressed();
    void termsPressed();
    void registerUser(const QString& userName, const QString& password, const QString& email);
    void doLogin(const QString& userName, const QString& password);

public slots:
    void onRegisterSucceeded(bool) { }
    void onRegisterFailed(const QString&) { }
};

class PreferencesWindow : public QFrame {
    Q_OBJECT
public:
    // The translations manager and the QObject are ignored; only the parent is used.
    PreferencesWindow(TranslationsManager*, QObject*, QWidget* parent)
        : QFrame(parent)
    {
        setObjectName(QStringLiteral("PreferencesWindow"));
    }

signals:
    void compactViewChanged(bool compact);
};
