/*
 * Builds a small dialog with a selectable path label and a button whose click is forwarded as the
 * loadStyleSheet signal. The dialog itself reloads nothing, so its owner must connect that signal.
 */
#include "app/DebugDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DebugDialog::DebugDialog(QWidget* parent)
    : QDialog(parent)
    , m_cssPath(new QLabel(this))
{
    setObjectName(QStringLiteral("DebugDialog"));
    setWindowTitle(tr("Debug"));
    m_cssPath->setObjectName(QStringLiteral("cssPath"));
    // The text can be selected with the mouse so the shown path can be copied.
    m_cssPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cssPath->setWordWrap(true);
    auto* reload = new QPushButton(tr("Reload css"), this);
    reload->setObjectName(QStringLiteral("reloadCss"));
    connect(reload, &QPushButton::clicked, this, &DebugDialog::loadStyleSheet);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_cssPath);
    layout->addWidget(reload);
    resize(420, 120);
}

void DebugDialog::setCssPath(const QString& path)
{
    m_cssPath->setText(path);
}

QString DebugDialog::cssPath() const
{
    return m_cssPath->text();
}

void DebugDialog::setConnectionManager(QObject* connectionManager)
{
    m_connectionManager = connectionManager;
}
