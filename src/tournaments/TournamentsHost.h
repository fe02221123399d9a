#pragma once

// What the tournaments need of the main window. The main window gives the controller an
// implementation; tests give their own.

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

class TournamentsHost : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget the tournament dialogs are children of; null when there is none.
    virtual QWidget* lobbyWidget() const = 0;
    // The parent of the controller's message boxes.
    virtual QWidget* messageBoxParent() const = 0;
    // The account balance in cents.
    virtual qint64 balance() const = 0;
    // Opens the account's deposit page.
    virtual void onDeposit() = 0;
    // The question about completing the account registration, in the given form.
    virtual void offerCompleteRegistration(int form) = 0;
    virtual void watchTable(qint32 tableId) = 0;
    virtual void onUserMenuRequested(const QString& playerName, const QPoint& globalPos) = 0;
    // Leaves the client for the browser.
    virtual void openUrl(const QString& url) = 0;

signals:
    // A table the player asked to watch is now watched.
    void tableWatched(qint32 tableId);
};
