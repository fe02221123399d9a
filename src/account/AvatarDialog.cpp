/*
 * Builds the avatar chooser's form in code and fills its list with stock pictures from the avatars
 * search path. A double click, OK, Return/Enter or a picked file all end in choose, which emits
 * changeAvatar and sets the wait cursor if it is not already set. The owner answers with
 * onChangeAvatarSucceded, which closes the dialog, or onChangeAvatarFailed, which restores the
 * cursor and warns. Closing or destroying the dialog also restores the cursor. One process-wide
 * FileChooser can stand in for the system file dialog.
 */
#include "account/AvatarDialog.h"

#include "account/AccountLog.h"
#include "account/Avatar.h"
#include "account/AvatarDelegate.h"
#include "ui/ModelessMsgBox.h"
#include "ui/WidgetUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

// One chooser is shared by every dialog in the process; while it is an empty function, the system
// file dialog is used.
AvatarDialog::FileChooser& fileChooser()
{
    static AvatarDialog::FileChooser chooser;
    return chooser;
}

// Stock avatars are listed with these patterns; the filter in on_customButton_clicked spells out
// the same four.
const QStringList imageFilePatterns { QStringLiteral("*.png"), QStringLiteral("*.gif"), QStringLiteral("*.jpg"),
    QStringLiteral("*.bmp") };

QImage fitAvatar(const QImage& image)
{
    // Fits the picture inside 64 by 64, keeping its aspect ratio, with no smoothing. A 128x96
    // image becomes 64x48, and a 32x32 one grows to 64x64, because scaled enlarges as well as
    // shrinks.
    return image.scaled(Avatar::MaxSize, Avatar::MaxSize, Qt::KeepAspectRatio, Qt::FastTransformation);
}

bool hasAnyReadPermission(const QString& path)
{
    const QFile::Permissions read = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    // True when the owner, the group or others may read; it does not test whether this process
    // itself can.
    return (QFileInfo(path).permissions() & read) != 0;
}

}

AvatarDialog::AvatarDialog(QWidget* parent)
    : MahjongDialog(parent, HideTopBar)
    , m_form(std::make_unique<Form>())
    , m_content(new QWidget)
    , m_model(nullptr)
{
    // The form must exist before anything below touches m_form's widgets.
    setupForm(m_content);
    // The model is parented to the content widget, so it is deleted along with it.
    m_model = new QStandardItemModel(0, 1, m_content);
    connect(m_form->avatarView, &QListView::doubleClicked, this, &AvatarDialog::onAvatarDoubleClicked);
    // The delegate is owned by the view. The event filter lets eventFilter see Return and Enter on
    // the view before the view handles them.
    m_form->avatarView->setItemDelegate(new AvatarDelegate(m_form->avatarView));
    m_form->avatarView->setModel(m_model);
    m_form->avatarView->installEventFilter(this);
    loadStockAvatars();
    // Selecting the first stock picture lets OK work without a click. With no stock pictures the
    // current index stays invalid, and OK does nothing.
    if (m_model->rowCount() > 0)
        m_form->avatarView->setCurrentIndex(m_model->index(0, 0));
    // The frame takes the form's title as its own.
    setContent(m_content);

    connect(m_form->customButton, &QPushButton::clicked, this, &AvatarDialog::on_customButton_clicked);
    connect(m_form->okButton, &QPushButton::clicked, this, &AvatarDialog::on_okButton_clicked);
    connect(m_form->cancelButton, &QPushButton::clicked, this, &AvatarDialog::on_cancelButton_clicked);
}

AvatarDialog::~AvatarDialog()
{
    // Deleted without a close (its parent went first): the cursor must not stay busy.
    restoreCursor();
}

void AvatarDialog::setFileChooser(FileChooser chooser)
{
    // Putting an empty chooser here makes on_customButton_clicked fall back to QFileDialog.
    fileChooser() = std::move(chooser);
}

QListView* AvatarDialog::avatarView() const
{
    return m_form->avatarView;
}

void AvatarDialog::setupForm(QWidget* content)
{
    content->setObjectName(QStringLiteral("AvatarDialog"));
    content->setFixedSize(318, 399);

    m_form->verticalLayout = new QVBoxLayout(content);
    m_form->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    m_form->label = new QLabel(content);
    m_form->label->setObjectName(QStringLiteral("label"));
    m_form->verticalLayout->addWidget(m_form->label);

    auto* view = new QListView(content);
    view->setObjectName(QStringLiteral("avatarView"));
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    view->setSpacing(0);
    view->setUniformItemSizes(false);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setDropIndicatorShown(false);
    view->setFrameShape(QFrame::NoFrame);
    m_form->avatarView = view;
    m_form->verticalLayout->addWidget(view);

    m_form->label_2 = new QLabel(content);
    m_form->label_2->setObjectName(QStringLiteral("label_2"));
    m_form->label_2->setAlignment(Qt::AlignCenter);
    m_form->label_2->setWordWrap(true);
    m_form->verticalLayout->addWidget(m_form->label_2);

    m_form->buttonLayout = new QHBoxLayout();
    m_form->buttonLayout->setObjectName(QStringLiteral("buttonLayout"));
    m_form->buttonLayout->addStretch();
    m_form->customButton = new QPushButton(content);
    m_form->customButton->setObjectName(QStringLiteral("customButton"));
    m_form->buttonLayout->addWidget(m_form->customButton);
    m_form->okButton = new QPushButton(content);
    m_form->okButton->setObjectName(QStringLiteral("okButton"));
    m_form->buttonLayout->addWidget(m_form->okButton);
    m_form->cancelButton = new QPushButton(content);
    m_form->cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_form->buttonLayout->addWidget(m_form->cancelButton);
    m_form->buttonLayout->addStretch();
    m_form->verticalLayout->addLayout(m_form->buttonLayout);

    // Texts are set last, once every widget exists; changeEvent calls retranslateUi again when the
    // language changes.
    retranslateUi();
}

void AvatarDialog::retranslateUi()
{
    m_content->setWindowTitle(tr("Choose avatar"));
    m_form->label->setText(tr("Choose avatar"));
    m_form->label_2->setText(tr("Avatar images can only be 64x64 pixels (will be scaled down if larger)"));
    m_form->customButton->setText(tr("Custom..."));
    m_form->okButton->setText(tr("Ok"));
    m_form->cancelButton->setText(tr("Cancel"));
}

void AvatarDialog::loadStockAvatars()
{
    // Each directory registered for the avatars prefix is scanned in turn, with files in name
    // order. A picture present in two directories is listed twice.
    const QStringList directories = QDir::searchPaths(QStringLiteral("avatars"));
    for (const QString& directory : directories) {
        const QFileInfoList files = QDir(directory).entryInfoList(imageFilePatterns, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            QImage image;
            // A file that fails to load is logged and skipped, so the list can hold fewer items
            // than there are matching files.
            if (!image.load(file.filePath())) {
                qCWarning(lcAccount) << "failed to load default avatar from" << file.absoluteFilePath();
                continue;
            }
            auto* item = new QStandardItem;
            item->setEditable(false);
            // Stored under DisplayRole as an Avatar value, which AvatarDelegate and
            // onAvatarDoubleClicked both recognise by its meta type.
            item->setData(QVariant::fromValue(Avatar(fitAvatar(image))), Qt::DisplayRole);
            m_model->appendRow(item);
        }
    }
}

void AvatarDialog::choose(const QImage& image)
{
    // Choosing again while waiting emits again but sets no second cursor, so the single restore in
    // restoreCursor balances it.
    if (!m_waiting) {
        m_waiting = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    emit changeAvatar(image);
}

void AvatarDialog::restoreCursor()
{
    // Clears the flag and returns early when this dialog set no cursor, so a cursor set by other
    // code is never restored here.
    if (!std::exchange(m_waiting, false))
        return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void AvatarDialog::warn(const QString& text)
{
    // Parents the warning to the main window when there is one; otherwise to this dialog.
    QWidget* parent = Utils::mainWindow();
    if (!parent)
        parent = this;
    auto* box = ModelessMsgBox::warning(parent, windowTitle(), text, QDialogButtonBox::Ok);
    // Paths and other outside text are shown as they are, never as markup.
    box->textLabel()->setTextFormat(Qt::PlainText);
}

void AvatarDialog::onChangeAvatarSucceded()
{
    // close runs closeEvent, which restores the wait cursor.
    close();
}

void AvatarDialog::onChangeAvatarFailed()
{
    // Restores the cursor before warning, and leaves the dialog open for another try.
    restoreCursor();
    warn(tr("Failed to change avatar"));
}

void AvatarDialog::on_customButton_clicked()
{
    const QString caption = tr("Locate Avatar Image");
    const QString filter = tr("Image files") + QStringLiteral(" (*.png *.gif *.jpg *.bmp)");
    QString path;
    // If the replacement chooser throws, the error is logged and the click ends without a warning
    // box.
    if (const FileChooser& chooser = fileChooser()) {
        try {
            path = chooser(this, caption, QDir::homePath(), filter);
        } catch (const std::exception& e) {
            qCWarning(lcAccount) << "choosing an avatar file failed:" << e.what();
            return;
        }
    } else {
        path = QFileDialog::getOpenFileName(this, caption, QDir::homePath(), filter);
    }
    // An empty path means no file was chosen.
    if (path.isEmpty())
        return;
    if (!hasAnyReadPermission(path)) {
        warn(tr("The file %1 is unreadable").arg(path));
        return;
    }
    QImage image;
    if (!image.load(path)) {
        warn(tr("The file %1 is an invalid image").arg(path));
        return;
    }
    // Smaller pictures are scaled up as well; the file is not added to the list.
    choose(fitAvatar(image));
}

void AvatarDialog::on_cancelButton_clicked()
{
    close();
}

void AvatarDialog::on_okButton_clicked()
{
    // OK reuses the double-click path with the current index, so an invalid index or a non-avatar
    // item does nothing.
    onAvatarDoubleClicked(m_form->avatarView->currentIndex());
}

void AvatarDialog::onAvatarDoubleClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    const QVariant data = index.data(Qt::DisplayRole);
    // Items whose data is not an Avatar value are ignored.
    if (data.metaType() != QMetaType::fromType<Avatar>())
        return;
    choose(data.value<Avatar>().image);
}

bool AvatarDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter on the list are taken over; every other key and object goes to the
    // base filter.
    if (watched == m_form->avatarView && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            on_okButton_clicked();
            // Returning true keeps the view from also handling the key.
            return true;
        }
    }
    return MahjongDialog::eventFilter(watched, event);
}

void AvatarDialog::closeEvent(QCloseEvent* event)
{
    // Runs before the base handler, so the cursor is restored whether or not the close is then
    // accepted.
    restoreCursor();
    MahjongDialog::closeEvent(event);
}

void AvatarDialog::changeEvent(QEvent* event)
{
    // Rebuilds the texts in the new language before the base class handles the event.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    MahjongDialog::changeEvent(event);
}
