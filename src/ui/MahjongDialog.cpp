/*
 * Builds a frame-drawn dialog that lives as a child widget inside its parent. setupForm lays out a
 * top bar holding a title label and a close button, and setContent places one content widget below
 * that bar. An event filter on the content copies the content's resize, show, hide, close and
 * title changes onto the frame. changeEvent pushes the frame's title back to the label and to the
 * content. The mouse handlers drag the frame by its top bar, resizeEvent grows the frame around
 * its centre, and AutoCenterToParent re-centres the frame whenever its parent is resized.
 */
#include "ui/MahjongDialog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

MahjongDialog::MahjongDialog(QWidget* parent, Options options)
    : QFrame(parent, Qt::WindowFlags())
    , m_form(std::make_unique<Form>())
{
    // setupForm must run first, because it creates the top bar and close button that the options
    // below act on.
    setupForm();
    // With the default empty options the close button is hidden and only the bar and its title
    // show.
    m_form->closeButton->setVisible(options.testFlag(ShowCloseButton));
    if (options.testFlag(HideTopBar))
        m_form->topBar->hide();
    connect(m_form->closeButton, &QToolButton::clicked, this, &MahjongDialog::onCloseClicked);
}

MahjongDialog::~MahjongDialog() = default;

void MahjongDialog::setupForm()
{
    // The style sheet addresses these names.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MahjongDialog"));
    resize(91, 29);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Keeps the frame's existing height-for-width flag while switching both directions to
    // Expanding.
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);

    m_form->layout = new QVBoxLayout(this);
    m_form->layout->setObjectName(QStringLiteral("layout"));
    m_form->layout->setSpacing(0);
    m_form->layout->setContentsMargins(0, 0, 0, 0);
    // SetMinAndMaxSize sets the frame's minimum and maximum from the layout, so the frame's size
    // follows the content's size hints.
    m_form->layout->setSizeConstraint(QLayout::SetMinAndMaxSize);

    m_form->topBar = new QFrame(this);
    m_form->topBar->setObjectName(QStringLiteral("topBar"));
    m_form->topBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->topBar->setFrameShape(QFrame::NoFrame);
    m_form->topBar->setFrameShadow(QFrame::Raised);
    m_form->topBar->setLineWidth(0);

    m_form->horizontalLayout = new QHBoxLayout(m_form->topBar);
    m_form->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_form->horizontalLayout->setSpacing(0);
    m_form->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_form->horizontalLayout->setSizeConstraint(QLayout::SetDefaultConstraint);

    m_form->titleText = new QLabel(m_form->topBar);
    m_form->titleText->setObjectName(QStringLiteral("titleText"));
    m_form->horizontalLayout->addWidget(m_form->titleText);

    m_form->closeButton = new QToolButton(m_form->topBar);
    m_form->closeButton->setObjectName(QStringLiteral("closeButton"));
    m_form->horizontalLayout->addWidget(m_form->closeButton);

    m_form->layout->addWidget(m_form->topBar);

    setWindowTitle(QCoreApplication::translate("MahjongDialog", "Form"));
    // The title set just above reaches the label through changeEvent, so clearing the label here
    // leaves it empty until the next title change.
    m_form->titleText->setText(QString());
    m_form->closeButton->setText(QString());
}

QFrame* MahjongDialog::topBar() const
{
    return m_form->topBar;
}

QLabel* MahjongDialog::titleLabel() const
{
    return m_form->titleText;
}

QToolButton* MahjongDialog::closeButton() const
{
    return m_form->closeButton;
}

void MahjongDialog::setContent(QWidget* content)
{
    // content must not be null, because it is dereferenced right away.
    m_content = content;
    // The frame takes the content's title, and changeEvent then copies it to the label.
    setWindowTitle(content->windowTitle());
    m_form->layout->addWidget(content);
    // From here on, eventFilter mirrors the content's resize, show, hide, close and title changes
    // onto the frame.
    content->installEventFilter(this);
    updateGeometry();
    // A content that is not yet visible keeps the frame hidden until the content's ShowToParent
    // arrives.
    setVisible(content->isVisible());
}

void MahjongDialog::centerInParent()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // For example, an 800x600 parent and a 200x100 frame put the frame at (300, 250).
    move((parent->width() - width()) / 2, (parent->height() - height()) / 2);
}

void MahjongDialog::showAndRaise(bool center)
{
    if (!m_realised) {
        m_realised = true;
        // One show lets the layout compute the real size before the frame is placed.
        show();
        hide();
    }
    // raise lifts the frame above its sibling widgets, and centring after show uses the size the
    // layout has settled on.
    show();
    raise();
    if (center)
        centerInParent();
}

void MahjongDialog::onCloseClicked()
{
    close();
}

void MahjongDialog::capToParent()
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Only shrinks, never grows: a 900x300 frame in an 800x600 parent becomes 800x300.
    resize(qMin(parent->width(), width()), qMin(parent->height(), height()));
}

bool MahjongDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Events on other objects fall straight through, and the base result is returned, so the
    // content still receives every event.
    if (m_content && watched == m_content) {
        switch (event->type()) {
        case QEvent::Resize:
            capToParent();
            break;
        // Capping before show keeps the frame no larger than its parent when it appears.
        case QEvent::ShowToParent:
            capToParent();
            show();
            break;
        case QEvent::HideToParent:
            hide();
            break;
        case QEvent::Close:
            close();
            break;
        // This reaches changeEvent, whose guard stops the title from being sent back to the
        // content.
        case QEvent::WindowTitleChange:
            setWindowTitle(m_content->windowTitle());
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void MahjongDialog::mousePressEvent(QMouseEvent* event)
{
    // Only a left press inside the visible top bar starts a drag, and the press point in frame
    // coordinates is the offset kept under the pointer.
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && !m_form->topBar->isHidden()
        && m_form->topBar->geometry().contains(position)) {
        m_pressPoint = position;
        m_dragging = true;
        raise();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void MahjongDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button release ends a drag.
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

void MahjongDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // Subtracting the press offset keeps the grabbed point under the pointer: a press at (10, 5)
    // with the pointer at (300, 200) in the parent moves the frame to (290, 195).
    const QPoint inParent = mapToParent(mapFromGlobal(event->globalPosition().toPoint()));
    // Only while the pointer is inside the parent, so the title bar stays within reach.
    const QWidget* parent = parentWidget();
    // Without a parent widget the frame follows the pointer everywhere.
    if (!parent || parent->rect().contains(inParent))
        move(inParent - m_pressPoint);
    event->accept();
}

void MahjongDialog::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QSize oldSize = event->oldSize();
    // The first resize has no valid old size, so the initial placement is left alone.
    if (!oldSize.isValid())
        return;
    // Grow and shrink around the centre.
    const int x = pos().x() - (event->size().width() - oldSize.width()) / 2;
    const int y = pos().y() - (event->size().height() - oldSize.height()) / 2;
    // Growing from 200x100 to 300x140 at (300, 250) moves the frame to (250, 230); both
    // coordinates are kept at 0 or above.
    move(qMax(0, x), qMax(0, y));
}

void MahjongDialog::changeEvent(QEvent* event)
{
    // The guard stops the content's echo of this title change from re-entering this branch.
    if (event->type() == QEvent::WindowTitleChange && !m_titleGuard) {
        // The content's own title change comes back through the event filter.
        m_titleGuard = true;
        m_form->titleText->setText(windowTitle());
        if (m_content)
            m_content->setWindowTitle(windowTitle());
        m_titleGuard = false;
    }
    QFrame::changeEvent(event);
}

// The filter object is the window's child, so it goes away with the window; only the parent the
// window has at construction is watched.
AutoCenterToParent::AutoCenterToParent(QWidget* window)
    : QObject(window)
{
    Q_ASSERT(qobject_cast<MahjongDialog*>(window));
    if (QWidget* parent = window->parentWidget())
        parent->installEventFilter(this);
}

bool AutoCenterToParent::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = qobject_cast<MahjongDialog*>(parent());
    // parent() is the QObject parent, the dialog, and the check ignores the old parent's resizes
    // if the dialog has since been reparented.
    if (frame && frame->parentWidget() == watched && event->type() == QEvent::Resize)
        frame->centerInParent();
    return QObject::eventFilter(watched, event);
}
