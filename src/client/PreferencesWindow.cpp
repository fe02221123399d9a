/*
 * Builds the preferences page in code and writes every change straight to QSettings. The
 * constructor runs in a fixed order. setupForm builds and labels the widgets held in the Form
 * struct, and the check boxes are connected before their saved states are loaded. The tile combos
 * are filled before their index signals are connected, and the saved design is applied to the
 * shared TileGraphics and drawn into three preview labels; the language list comes last. Each
 * check box slot stores one bool key, the tile slots store the combo index and reapply the design,
 * and the language slot hands a language code to the TranslationsManager. A LanguageChange event
 * relabels the form and the design names in place.
 */
#include "client/PreferencesWindow.h"

#include "account/AvatarDialog.h"
#include "account/PlayerDb.h"
#include "app/TranslationsManager.h"
#include "base/Utils.h"
#include "client/LobbyMusic.h"
#include "scene/TileGraphics.h"
#include "scene/TilePainter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QVBoxLayout>

namespace {

// The sound effects use the same default.
constexpr bool SoundDefault = true;

// The preview's tiles: the first tile of the first suit, the background alone, and a face-down
// tile of the right-hand seat.
constexpr int PreviewFaceTile = 0;
constexpr int PreviewBackTile = -1;
constexpr int RightSeat = 1;

// The stored bool of a check box.
bool isChecked(int state)
{
    // Only a fully checked box counts as true; Qt::PartiallyChecked stores false, just like
    // Qt::Unchecked.
    return state == Qt::Checked;
}

// The object name lets checkBox() find the box later. Boxes appear in the layout in the order of
// the calls.
QCheckBox* makeCheckBox(QWidget* parent, QVBoxLayout* layout, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    layout->addWidget(box);
    return box;
}

// The minimum size keeps room for a tile picture before any is drawn.
QLabel* makePreviewLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumSize(48, 64);
    return label;
}

// Keeps the combo's signal quiet while it is changed from code.
class SignalBlock {
public:
    // Remembers whether signals were already blocked, so that nested blocks each restore what they
    // found.
    explicit SignalBlock(QObject* object)
        : m_object(object)
        , m_was(object->blockSignals(true))
    {
    }
    // Restores the earlier state instead of simply unblocking, so an outer block stays in effect.
    ~SignalBlock() { m_object->blockSignals(m_was); }
    // A copy would restore the state a second time.
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    QObject* m_object;
    bool m_was;
};

}

PreferencesWindow::PreferencesWindow(TranslationsManager* translations, PlayerDb* playerDb, QWidget* parent)
    : QWidget(parent)
    , m_translations(translations)
    , m_playerDb(playerDb)
    , m_form(std::make_unique<Form>())
{
    // Every later step reads the widget pointers in m_form, so the form must be built first.
    setupForm();
    connectCheckBoxes();
    // A saved "checked" changes each box from its unchecked start, so its slot runs once and
    // writes the value back unchanged (and starts the lobby music when sound is on).
    loadCheckBoxes();

    // Without a PlayerDb, the avatar label stays empty and the avatar dialog is opened without its
    // connections.
    if (m_playerDb) {
        connect(m_playerDb, &PlayerDb::playerPictureUpdate, this, &PreferencesWindow::onPlayerPictureUpdate);
        // The dialog goes once the server took the picture, even before the picture arrives.
        connect(m_playerDb, &PlayerDb::changePictureOk, this, [this] {
            // Only a dialog opened by this page is a direct child, so dialogs elsewhere are left
            // alone.
            if (auto* dialog = findChild<AvatarDialog*>(QString(), Qt::FindDirectChildrenOnly))
                dialog->close();
        });
        // Fills the avatar label now from whatever picture the database holds. Later pictures
        // arrive through playerPictureUpdate.
        onPlayerPictureUpdate(m_playerDb->ownPlayerId());
    }

    // These keys match the ones written in the index slots. The stored value is a position in the
    // design list.
    fillTileCombo(m_form->tileBlankSelection, TileGraphics::backgrounds(), "game/tileblank");
    fillTileCombo(m_form->tileFaceSelection, TileGraphics::foregrounds(), "game/tileface");
    // Pushes the saved indices to the shared TileGraphics, so the saved design is in use as soon
    // as the page is built.
    applyTileset();
    updatePreview();
    // Connected only now, so filling the combos writes nothing.
    connect(m_form->tileBlankSelection, &QComboBox::currentIndexChanged, this,
        &PreferencesWindow::onTileBlankSelectionIndexChanged);
    connect(m_form->tileFaceSelection, &QComboBox::currentIndexChanged, this,
        &PreferencesWindow::onTileFaceSelectionIndexChanged);
    // The preview follows the design, whoever changes it and whenever its images are ready.
    if (TileGraphics* graphics = TileGraphics::instance())
        connect(graphics, &TileGraphics::tileGraphicsChanged, this, &PreferencesWindow::updatePreview);

    // Comes last, so the language combo connects its own slot only after its items and current
    // entry are set.
    fillLanguages();
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::setupForm()
{
    // A name given by the caller is kept; otherwise the page takes the same name as its
    // translation context.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PreferencesView"));
    resize(548, 614);
    setAutoFillBackground(false);

    Form& f = *m_form;
    // The outer layout has no margins or spacing, so the top frame and the scroll area sit edge to
    // edge.
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setContentsMargins(0, 0, 0, 0);
    f.verticalLayout->setSpacing(0);

    f.preferencesTopFrame = new QFrame(this);
    f.preferencesTopFrame->setObjectName(QStringLiteral("preferencesTopFrame"));
    f.preferencesTopFrame->setFrameShape(QFrame::NoFrame);
    auto* topLayout = new QHBoxLayout(f.preferencesTopFrame);
    topLayout->setObjectName(QStringLiteral("horizontalLayout"));
    f.label_5 = new QLabel(f.preferencesTopFrame);
    f.label_5->setObjectName(QStringLiteral("label_5"));
    topLayout->addWidget(f.label_5);
    topLayout->addStretch();
    f.verticalLayout->addWidget(f.preferencesTopFrame);

    f.scrollArea = new QScrollArea(this);
    f.scrollArea->setObjectName(QStringLiteral("scrollArea"));
    f.scrollArea->setFrameShape(QFrame::NoFrame);
    // Resizable contents follow the width of the scroll area, which scrolls only when the groups
    // need more height than it has.
    f.scrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget below makes the scroll area its owner.
    f.scrollAreaWidgetContents = new QWidget;
    f.scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(f.scrollAreaWidgetContents);
    contentsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    QWidget* contents = f.scrollAreaWidgetContents;

    f.groupBox_4 = new QGroupBox(contents);
    f.groupBox_4->setObjectName(QStringLiteral("groupBox_4"));
    auto* languageLayout = new QVBoxLayout(f.groupBox_4);
    f.languageSelection = new QComboBox(f.groupBox_4);
    f.languageSelection->setObjectName(QStringLiteral("languageSelection"));
    languageLayout->addWidget(f.languageSelection);
    contentsLayout->addWidget(f.groupBox_4);

    f.groupBox = new QGroupBox(contents);
    f.groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* gameLayout = new QVBoxLayout(f.groupBox);
    f.autoReplaceBonus = makeCheckBox(f.groupBox, gameLayout, "autoReplaceBonus");
    f.autoPopdownScoreDialog = makeCheckBox(f.groupBox, gameLayout, "autoPopdownScoreDialog");
    f.inGameSoundCheckBox = makeCheckBox(f.groupBox, gameLayout, "inGameSoundCheckBox");
    f.animationsCheckBox = makeCheckBox(f.groupBox, gameLayout, "animationsCheckBox");
    f.compactViewBox = makeCheckBox(f.groupBox, gameLayout, "compactViewBox");
    f.tableInvitesCheckBox = makeCheckBox(f.groupBox, gameLayout, "tableInvitesCheckBox");
    f.quickLastDrawnTileDiscard = makeCheckBox(f.groupBox, gameLayout, "quickLastDrawnTileDiscard");
    contentsLayout->addWidget(f.groupBox);

    f.groupBox_2 = new QGroupBox(contents);
    f.groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* playerLayout = new QHBoxLayout(f.groupBox_2);
    f.avatarLabel = new QLabel(f.groupBox_2);
    f.avatarLabel->setObjectName(QStringLiteral("avatarLabel"));
    f.avatarLabel->setMinimumSize(64, 64);
    f.avatarLabel->setAlignment(Qt::AlignCenter);
    playerLayout->addWidget(f.avatarLabel);
    f.setAvatarButton = new QPushButton(f.groupBox_2);
    f.setAvatarButton->setObjectName(QStringLiteral("setAvatarButton"));
    playerLayout->addWidget(f.setAvatarButton);
    playerLayout->addStretch();
    contentsLayout->addWidget(f.groupBox_2);

    f.tileGraphics = new QGroupBox(contents);
    f.tileGraphics->setObjectName(QStringLiteral("tileGraphics"));
    auto* tileLayout = new QGridLayout(f.tileGraphics);
    auto* previewLayout = new QHBoxLayout;
    f.tileFront = makePreviewLabel(f.tileGraphics, "tileFront");
    f.tileBack = makePreviewLabel(f.tileGraphics, "tileBack");
    f.hiddenTileRight = makePreviewLabel(f.tileGraphics, "hiddenTileRight");
    previewLayout->addStretch();
    previewLayout->addWidget(f.tileFront);
    previewLayout->addWidget(f.tileBack);
    previewLayout->addWidget(f.hiddenTileRight);
    previewLayout->addStretch();
    // The preview row spans both grid columns, the face pair sits in row 1 and the back pair in
    // row 2. Stretching column 1 gives the spare width to the combos.
    tileLayout->addLayout(previewLayout, 0, 0, 1, 2);
    f.label_6 = new QLabel(f.tileGraphics);
    f.label_6->setObjectName(QStringLiteral("label_6"));
    tileLayout->addWidget(f.label_6, 1, 0);
    f.tileFaceSelection = new QComboBox(f.tileGraphics);
    f.tileFaceSelection->setObjectName(QStringLiteral("tileFaceSelection"));
    tileLayout->addWidget(f.tileFaceSelection, 1, 1);
    f.label = new QLabel(f.tileGraphics);
    f.label->setObjectName(QStringLiteral("label"));
    tileLayout->addWidget(f.label, 2, 0);
    f.tileBlankSelection = new QComboBox(f.tileGraphics);
    f.tileBlankSelection->setObjectName(QStringLiteral("tileBlankSelection"));
    tileLayout->addWidget(f.tileBlankSelection, 2, 1);
    tileLayout->setColumnStretch(1, 1);
    contentsLayout->addWidget(f.tileGraphics);
    // Keeps the groups packed at the top when the page is taller than its contents.
    contentsLayout->addStretch();

    f.scrollArea->setWidget(f.scrollAreaWidgetContents);
    f.verticalLayout->addWidget(f.scrollArea);

    // Called here and from changeEvent, so the first texts and every later language change go
    // through one path.
    retranslateForm();
}

void PreferencesWindow::retranslateForm()
{
    Form& f = *m_form;
    // All texts use the PreferencesView context, so their translations must be filed under that
    // name.
    f.label_5->setText(QCoreApplication::translate(
        "PreferencesView", "Change your settings below, changes will take effect immediately."));
    f.groupBox_4->setTitle(QCoreApplication::translate("PreferencesView", "Language"));
    f.groupBox->setTitle(QCoreApplication::translate("PreferencesView", "Game"));
    f.autoReplaceBonus->setText(QCoreApplication::translate("PreferencesView", "Auto replace bonus tiles"));
    f.autoReplaceBonus->setToolTip(QCoreApplication::translate("PreferencesView", "Only applicable on MCR rules"));
    f.autoPopdownScoreDialog->setText(QCoreApplication::translate("PreferencesView", "Auto-close score dialogs"));
    f.autoPopdownScoreDialog->setToolTip(QCoreApplication::translate(
        "PreferencesView", "Controls if score dialogs are automatically closed when a new round begins"));
    f.inGameSoundCheckBox->setText(QCoreApplication::translate("PreferencesView", "Sounds"));
    f.animationsCheckBox->setText(QCoreApplication::translate("PreferencesView", "Animations"));
    // The box reads as the full wall, the opposite of the stored game/compactView key;
    // loadCheckBoxes and the slot both invert it.
    f.compactViewBox->setText(QCoreApplication::translate("PreferencesView", "Show full wall"));
    f.tableInvitesCheckBox->setText(QCoreApplication::translate("PreferencesView", "Show table invites"));
    f.quickLastDrawnTileDiscard->setText(QCoreApplication::translate("PreferencesView", "Click table to discard tile"));
    f.quickLastDrawnTileDiscard->setToolTip(QCoreApplication::translate(
        "PreferencesView", "Controls if the last drawn tile may be discarded by clicking on the table"));
    f.groupBox_2->setTitle(QCoreApplication::translate("PreferencesView", "Player"));
    f.setAvatarButton->setText(QCoreApplication::translate("PreferencesView", "Choose avatar..."));
    f.tileGraphics->setTitle(QCoreApplication::translate("PreferencesView", "Tile graphics"));
    // label_6 names tileFaceSelection and label names tileBlankSelection, matching their grid
    // rows.
    f.label_6->setText(QCoreApplication::translate("PreferencesView", "Face"));
    f.label->setText(QCoreApplication::translate("PreferencesView", "Back"));
}

// Each box's stateChanged goes to a slot that stores one key, and the button opens the avatar
// dialog.
void PreferencesWindow::connectCheckBoxes()
{
    Form& f = *m_form;
    connect(f.autoReplaceBonus, &QCheckBox::stateChanged, this, &PreferencesWindow::on_autoReplaceBonus_stateChanged);
    connect(f.autoPopdownScoreDialog, &QCheckBox::stateChanged, this,
        &PreferencesWindow::on_autoPopdownScoreDialog_stateChanged);
    connect(
        f.inGameSoundCheckBox, &QCheckBox::stateChanged, this, &PreferencesWindow::on_inGameSoundCheckBox_stateChanged);
    connect(
        f.animationsCheckBox, &QCheckBox::stateChanged, this, &PreferencesWindow::on_animationsCheckBox_stateChanged);
    connect(f.compactViewBox, &QCheckBox::stateChanged, this, &PreferencesWindow::on_compactViewBox_stateChanged);
    connect(f.tableInvitesCheckBox, &QCheckBox::stateChanged, this,
        &PreferencesWindow::on_tableInvitesCheckBox_stateChanged);
    connect(f.quickLastDrawnTileDiscard, &QCheckBox::stateChanged, this,
        &PreferencesWindow::on_quickLastDrawnTileDiscard_stateChanged);
    connect(f.setAvatarButton, &QPushButton::clicked, this, &PreferencesWindow::on_setAvatarButton_clicked);
}

void PreferencesWindow::loadCheckBoxes()
{
    Form& f = *m_form;
    QSettings settings;
    // Each key read here must be the one its slot writes; otherwise a value would be loaded from
    // one key and stored under another.
    f.autoReplaceBonus->setCheckState(Utils::settingsCheckState(settings, "game/autoReplaceBonus", true));
    f.autoPopdownScoreDialog->setCheckState(Utils::settingsCheckState(settings, "game/autoPopdownScoreDialog", false));
    f.inGameSoundCheckBox->setCheckState(Utils::settingsCheckState(settings, "game/sound", SoundDefault));
    f.animationsCheckBox->setCheckState(Utils::settingsCheckState(settings, "game/animations", true));
    // Loaded inverted. With the default compactView of true the box starts unchecked, and its slot
    // turns unchecked back into true.
    f.compactViewBox->setCheckState(
        Utils::invertCheckState(Utils::settingsCheckState(settings, "game/compactView", true)));
    f.tableInvitesCheckBox->setCheckState(Utils::settingsCheckState(settings, "game/showtableinvites", true));
    f.quickLastDrawnTileDiscard->setCheckState(
        Utils::settingsCheckState(settings, "game/tableClickDiscardTile", false));
}

void PreferencesWindow::fillTileCombo(QComboBox* combo, const QStringList& names, const char* key)
{
    // Items go in list order, so a combo index is the design's position in the TileGraphics list.
    for (const QString& name : names)
        combo->addItem(name);
    // An index outside the list (an older or edited store) falls back to the first design; it
    // is written only when the user chooses one.
    int index = QSettings().value(QLatin1String(key), 0).toInt();
    // For example, a stored 5 with three designs, or a stored -1, both select index 0.
    if (index < 0 || index >= combo->count())
        index = 0;
    combo->setCurrentIndex(index);
}

void PreferencesWindow::fillLanguages()
{
    QComboBox* combo = m_form->languageSelection;
    bool matched = false;
    if (m_translations) {
        const QString current = m_translations->language();
        const auto languages = m_translations->availableLanguages();
        for (const auto& [code, name] : languages) {
            // The display text is the language name. The code goes into the item's user data,
            // where the slot reads it back.
            combo->addItem(QIcon(), name, code);
            // If a code appeared twice, the later entry would end up selected.
            if (code == current) {
                combo->setCurrentIndex(combo->count() - 1);
                matched = true;
            }
        }
    }
    // Connected after the items and the current language are set, so filling the list never calls
    // setLanguage.
    connect(combo, &QComboBox::currentIndexChanged, this, &PreferencesWindow::onLanguageSelectionCurrentIndexChanged);
    if (!matched && combo->count() > 0)
        combo->setCurrentIndex(0);
}

void PreferencesWindow::applyTileset()
{
    // Passes the blank index first and the face index second. Both come from the combos, so the
    // combos must be filled before this runs. Without a TileGraphics instance nothing happens.
    if (TileGraphics* graphics = TileGraphics::instance())
        graphics->setTileset(m_form->tileBlankSelection->currentIndex(), m_form->tileFaceSelection->currentIndex());
}

void PreferencesWindow::updatePreview()
{
    // With no TileGraphics instance, the labels keep their last pictures.
    TileGraphics* graphics = TileGraphics::instance();
    if (!graphics)
        return;
    const TilePainter& painter = graphics->basePainter();
    // Records the drawing commands into a QPicture that the label replays when it paints. The
    // painter is ended before the picture is handed over, so the recording is complete.
    const auto record = [](QLabel* label, const auto& draw) {
        QPicture picture;
        QPainter p(&picture);
        draw(&p);
        p.end();
        label->setPicture(picture);
    };
    // All three tiles are drawn at the origin of their own picture with the current base painter.
    record(
        m_form->tileFront, [&painter](QPainter* p) { painter.drawTile(p, QPoint(0, 0), PreviewFaceTile, 0, false); });
    record(m_form->tileBack, [&painter](QPainter* p) { painter.drawTile(p, QPoint(0, 0), PreviewBackTile, 0, false); });
    record(m_form->hiddenTileRight, [&painter](QPainter* p) { painter.drawHidden(p, QPoint(0, 0), RightSeat); });
}

void PreferencesWindow::retranslateTileNames()
{
    // Only the texts change and the positions stay, so each stored index keeps pointing at the
    // same design. The combo's signals are blocked while it is renamed.
    const auto rename = [](QComboBox* combo, const QStringList& names) {
        const SignalBlock quiet(combo);
        // Stops at the shorter of the two, so a list of another length renames only what both
        // share.
        for (int i = 0; i < combo->count() && i < names.size(); ++i)
            combo->setItemText(i, names.at(i));
    };
    rename(m_form->tileBlankSelection, TileGraphics::backgrounds());
    rename(m_form->tileFaceSelection, TileGraphics::foregrounds());
}

void PreferencesWindow::changeEvent(QEvent* event)
{
    // Qt sends LanguageChange to widgets when the installed translators change.
    if (event->type() == QEvent::LanguageChange) {
        retranslateForm();
        retranslateTileNames();
    }
    // The base handler still runs for every event type.
    QWidget::changeEvent(event);
}

QCheckBox* PreferencesWindow::checkBox(const char* objectName) const
{
    // Searches all descendants by the object name set in makeCheckBox; an unknown name gives null.
    return findChild<QCheckBox*>(QLatin1String(objectName));
}

QComboBox* PreferencesWindow::tileBlankSelection() const
{
    return m_form->tileBlankSelection;
}
QComboBox* PreferencesWindow::tileFaceSelection() const
{
    return m_form->tileFaceSelection;
}
QComboBox* PreferencesWindow::languageSelection() const
{
    return m_form->languageSelection;
}
QLabel* PreferencesWindow::avatarLabel() const
{
    return m_form->avatarLabel;
}
QPushButton* PreferencesWindow::setAvatarButton() const
{
    return m_form->setAvatarButton;
}

void PreferencesWindow::storeBool(const char* key, bool value)
{
    // Uses a fresh QSettings per call, with the application's organization and name.
    QSettings().setValue(QLatin1String(key), value);
}

void PreferencesWindow::onPlayerPictureUpdate(qint32 pid)
{
    // Updates for other players, and any update when there is no database, are ignored.
    if (!m_playerDb || pid != m_playerDb->ownPlayerId())
        return;
    m_form->avatarLabel->setText(QString());
    m_form->avatarLabel->setPixmap(m_playerDb->picture(pid, true));
    // The picture has arrived, so an avatar dialog still open on this page is closed as well.
    if (auto* dialog = findChild<AvatarDialog*>(QString(), Qt::FindDirectChildrenOnly))
        dialog->close();
}

void PreferencesWindow::on_setAvatarButton_clicked()
{
    // At most one avatar dialog per page: a click while one is open does nothing.
    if (findChild<AvatarDialog*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* dialog = new AvatarDialog(this);
    // Deleted when closed, so once it is gone findChild no longer finds it and the next click
    // opens a new one.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (m_playerDb) {
        // The dialog's choice goes to the database, and a refusal comes back to the dialog. Qt
        // drops these connections when the dialog is destroyed.
        connect(dialog, &AvatarDialog::changeAvatar, m_playerDb, &PlayerDb::setPicture);
        connect(m_playerDb, &PlayerDb::changePictureFailed, dialog, &AvatarDialog::onChangeAvatarFailed);
    }
    new AutoCenterToParent(dialog);
    dialog->show();
    dialog->centerInParent();
}

void PreferencesWindow::on_quickLastDrawnTileDiscard_stateChanged(int newState)
{
    storeBool("game/tableClickDiscardTile", isChecked(newState));
}

void PreferencesWindow::on_autoPopdownScoreDialog_stateChanged(int newState)
{
    storeBool("game/autoPopdownScoreDialog", isChecked(newState));
}

void PreferencesWindow::on_inGameSoundCheckBox_stateChanged(int newState)
{
    storeBool("game/sound", isChecked(newState));
    // A partially checked state stores false but neither stops nor starts the music.
    if (newState == Qt::Unchecked)
        LobbyMusic::stop();
    else if (newState == Qt::Checked)
        LobbyMusic::play();
}

void PreferencesWindow::on_animationsCheckBox_stateChanged(int newState)
{
    storeBool("game/animations", isChecked(newState));
}

void PreferencesWindow::on_compactViewBox_stateChanged(int newState)
{
    // The box asks for the full wall; the setting stores the opposite.
    const bool compact = !isChecked(newState);
    storeBool("game/compactView", compact);
    // Listeners get the stored value, so an unchecked box emits true.
    emit compactViewChanged(compact);
}

void PreferencesWindow::on_tableInvitesCheckBox_stateChanged(int newState)
{
    storeBool("game/showtableinvites", isChecked(newState));
}

void PreferencesWindow::on_autoReplaceBonus_stateChanged(int newState)
{
    storeBool("game/autoReplaceBonus", isChecked(newState));
}

void PreferencesWindow::onTileBlankSelectionIndexChanged(int index)
{
    // The wait cursor covers reloading the design and redrawing the preview; the override and its
    // restore must stay paired.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only this combo's index is stored. applyTileset then reads both combos, so changing one
    // design keeps the other.
    QSettings().setValue(QStringLiteral("game/tileblank"), index);
    applyTileset();
    updatePreview();
    QApplication::restoreOverrideCursor();
}

void PreferencesWindow::onTileFaceSelectionIndexChanged(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QSettings().setValue(QStringLiteral("game/tileface"), index);
    applyTileset();
    updatePreview();
    QApplication::restoreOverrideCursor();
}

void PreferencesWindow::onLanguageSelectionCurrentIndexChanged(int index)
{
    // index is -1 when the combo has no current item, and nothing changes then.
    if (!m_translations || index < 0)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The code comes from the item's user data, set in fillLanguages.
    m_translations->setLanguage(m_form->languageSelection->itemData(index, Qt::UserRole).toString());
    QApplication::restoreOverrideCursor();
}
