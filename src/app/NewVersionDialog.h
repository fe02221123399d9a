#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;
class QPushButton;
class QTemporaryFile;

// Offers a newer client: downloads its installer into a temporary file, starts it and ends
// the application. exec() never reports acceptance; closing the dialog rejects it.
class NewVersionDialog : public QDialog {
    Q_OBJECT
public:
    enum class InstallerPlatform { Unsupported, Windows, Mac };

    struct InstallerCommand {
        QString program;
        QStringList arguments;
    };

    // Starts a program detached from this process; false when it could not be started.
    using InstallerLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;

    // The description and the required flag are accepted for the caller's convenience;
    // the dialog shows its own fixed texts.
    NewVersionDialog(QWidget* parent, const QString& title, const QString& description, const QUrl& url, bool required);
    ~NewVersionDialog() override;

    // The platform whose installer start is used; that of currentSystemInfo() by default.
    // On an unsupported platform the download button does nothing.
    void setInstallerPlatform(InstallerPlatform platform) { m_platform = platform; }
    InstallerPlatform installerPlatform() const { return m_platform; }

    // An empty launcher means QProcess::startDetached.
    void setInstallerLauncher(InstallerLauncher launcher);

    // The pause between releasing the single-instance lock and starting the installer.
    void setInstallerDelay(int milliseconds) { m_installerDelayMs = milliseconds; }
    int installerDelay() const { return m_installerDelayMs; }

    QUrl url() const { return m_url; }

    static InstallerPlatform currentPlatform();
    static InstallerCommand installerCommand(InstallerPlatform platform, const QString& file);

    // The temporary-file pattern for a download address ("setupXXXXXX.exe" in the temporary
    // directory for ".../setup.exe"); empty when the path names no file.
    static QString downloadFilePattern(const QUrl& url);

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void downloadClicked();
    void cancel();
    void requestFinished();
    void dataRead(qint64 done, qint64 total);
    void headersComplete();

private:
    void retranslateUi();
    void dropDownloadFile();
    void showOffered();
    void showDownloadError(const QString& text);
    bool writeReceived();
    void startInstaller(const QString& file);

    QLabel* m_newVersionInfo = nullptr;
    QLabel* m_waitingInfo = nullptr;
    QPushButton* m_downloadButton = nullptr;
    QNetworkAccessManager* m_network = nullptr;
    QUrl m_url;
    std::unique_ptr<QTemporaryFile> m_file;
    QPointer<QNetworkReply> m_reply;
    // Set when a download starts and cleared when it completes; an incomplete file is
    // deleted from disk when it is dropped.
    bool m_incomplete = false;
    // The transfer was ended on purpose (cancel, unacceptable status): no second box.
    bool m_aborted = false;
    bool m_statusChecked = false;
    QString m_writeError;
    qint64 m_received = 0;
    QProgressDialog* m_progress = nullptr;
    InstallerPlatform m_platform = currentPlatform();
    InstallerLauncher m_launcher;
    int m_installerDelayMs = 1500;
};
