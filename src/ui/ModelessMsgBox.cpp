/*
 * Builds message boxes that do not block, on top of MahjongDialog. createMsgBox makes a MsgBox
 * with a label and a CustomDialogButtonBox, adds the buttons of the mask and picks a default;
 * showMsgBox then shows, raises and centres the box inside its parent. A button click or a close
 * both lead to MsgBox::finish, which emits finished once, hides the box and schedules its
 * deletion. setFinishedHandler attaches the caller's callback through a MsgBoxFinishedHelper
 * parented to the box's parent, so the callback can run while the box itself is being deleted.
 */
#include "ui/ModelessMsgBox.h"

#include "ui/UiLog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// Asks for no more width than the buttons need, so short messages give small boxes;
// centres its buttons when the style says message boxes do.
class CustomDialogButtonBox : public QDialogButtonBox {
    Q_OBJECT
public:
    explicit CustomDialogButtonBox(QWidget* parent)
        : QDialogButtonBox(parent)
    {
        // Under MahjongStyle this hint is 1, so the buttons are centred.
        setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    }

    QSize minimumSizeHint() const override
    {
        const QList<QAbstractButton*> all = buttons();
        if (all.isEmpty())
            return QSize(0, 0);
        // For example, two buttons with 80-pixel minimums ask for -10 + 110 + 110 = 210 pixels of
        // width; the height is that of the tallest button.
        int width = -10;
        int height = 0;
        for (const QAbstractButton* button : all) {
            const QSize hint = button->minimumSizeHint();
            // A minimum set explicitly on a button wins over the button's own hint.
            const int minWidth = button->minimumWidth() > 0 ? button->minimumWidth() : hint.width();
            const int minHeight = button->minimumHeight() > 0 ? button->minimumHeight() : hint.height();
            width += minWidth + 30;
            height = qMax(height, minHeight);
        }
        return QSize(width, height);
    }
};

ModelessMsgBox::MsgBox* showMsgBox(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton)
{
    Q_ASSERT(parent);
    auto* box = ModelessMsgBox::detail::createMsgBox(parent, title, text, buttons, defaultButton);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
    box->raise();
    // Centring after show uses the size the layout has given the box.
    box->centerInParent();
    return box;
}

}

namespace ModelessMsgBox {

MsgBox::MsgBox(const QString& title, const QString& text, QWidget* parent)
    : MahjongDialog(parent, MahjongDialog::ShowCloseButton)
{
    // Closing deletes the box; finish also calls deleteLater, so the box goes away on either path.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_label = new QLabel(text, content);
    layout->addWidget(m_label);
    m_buttonBox = new CustomDialogButtonBox(content);
    layout->addWidget(m_buttonBox);
    content->setWindowTitle(title);
    // The content is not visible yet, so setContent leaves the frame hidden until showMsgBox shows
    // it.
    setContent(content);
    connect(m_buttonBox, &QDialogButtonBox::clicked, this, &MsgBox::onClicked);
}

void MsgBox::setDefaultButton(QPushButton* button)
{
    m_defaultButton = button;
    if (button)
        button->setDefault(true);
}

void MsgBox::onClicked(QAbstractButton* button)
{
    // A button that is not a standard one maps to NoButton (0), the same result as closing the
    // box.
    finish(m_buttonBox->standardButton(button));
}

void MsgBox::onFinished(int result)
{
    finish(result);
}

void MsgBox::closeEvent(QCloseEvent* event)
{
    // Closing without a button reports 0; if a click has already finished the box, this does
    // nothing.
    finish(0);
    MahjongDialog::closeEvent(event);
}

void MsgBox::finish(int result)
{
    if (m_finished)
        return;
    m_finished = true;
    // Emitted while the box is still intact; deleteLater postpones destruction until control
    // returns to the event loop.
    emit finished(result);
    hide();
    deleteLater();
}

namespace detail {

MsgBoxFinishedHelper::MsgBoxFinishedHelper(std::function<void(int)> handler, QObject* parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void MsgBoxFinishedHelper::onFinished(int result)
{
    if (!m_handler)
        return;
    // Once only, even if the box were to report twice.
    const auto handler = std::exchange(m_handler, nullptr);
    // The deletion is deferred, so running the handler afterwards is still valid, and it happens
    // even if the handler throws.
    deleteLater();
    // Only std::exception is caught and logged, which keeps such a failure from propagating into
    // Qt's signal dispatch.
    try {
        handler(result);
    } catch (const std::exception& e) {
        qCCritical(lcUi, "Message box handler failed: %s", e.what());
    }
}

MsgBox* createMsgBox(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton)
{
    auto* box = new MsgBox(title, text, parent);
    QDialogButtonBox* buttonBox = box->buttonBox();
    // The standard buttons are single bits from Ok to RestoreDefaults, so the shift visits each of
    // them in ascending order; the button box then arranges them by role.
    for (uint bit = QDialogButtonBox::Ok; bit <= QDialogButtonBox::RestoreDefaults; bit <<= 1) {
        if (!(uint(buttons) & bit))
            continue;
        const auto which = static_cast<QDialogButtonBox::StandardButton>(bit);
        QPushButton* button = buttonBox->addButton(which);
        // Once a default has been chosen, later buttons are only added; addButton gives null for a
        // bit it does not accept.
        if (!button || box->defaultButton())
            continue;
        // An explicit defaultButton wins; otherwise the first AcceptRole button, such as Ok,
        // becomes the default.
        const bool isDefault = defaultButton != QDialogButtonBox::NoButton
            ? which == defaultButton
            : buttonBox->buttonRole(button) == QDialogButtonBox::AcceptRole;
        if (isDefault)
            box->setDefaultButton(button);
    }
    buttonBox->updateGeometry();
    box->updateGeometry();
    return box;
}

}

// The four entry points differ only in name, and none of them sets an icon.
MsgBox* information(QWidget* parent, const QString& title, const QString& text,
    QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton)
{
    return showMsgBox(parent, title, text, buttons, defaultButton);
}

MsgBox* warning(QWidget* parent, const QString& title, const QString& text, QDialogButtonBox::StandardButtons buttons,
    QDialogButtonBox::StandardButton defaultButton)
{
    return showMsgBox(parent, title, text, buttons, defaultButton);
}

MsgBox* critical(QWidget* parent, const QString& title, const QString& text, QDialogButtonBox::StandardButtons buttons,
    QDialogButtonBox::StandardButton defaultButton)
{
    return showMsgBox(parent, title, text, buttons, defaultButton);
}

MsgBox* question(QWidget* parent, const QString& title, const QString& text, QDialogButtonBox::StandardButtons buttons,
    QDialogButtonBox::StandardButton defaultButton)
{
    return showMsgBox(parent, title, text, buttons, defaultButton);
}

void setFinishedHandler(MsgBox* box, std::function<void(int)> handler)
{
    Q_ASSERT(box && handler);
    // Each call adds its own helper, so two calls on the same box run both handlers.
    auto* helper = new detail::MsgBoxFinishedHelper(std::move(handler), box->parent());
    QObject::connect(box, &MsgBox::finished, helper, &detail::MsgBoxFinishedHelper::onFinished);
}

}

#include "ModelessMsgBox.moc"
