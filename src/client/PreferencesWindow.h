/*
 * Declares the preferences page: a QWidget whose widgets are created in code and reached through
 * the pointers of the private Form struct. The page owns the Form only; the widgets belong to
 * their Qt parents. The public slots follow the on_<object>_<signal> naming but are connected
 * explicitly by the page. The accessors hand the form's widgets to outside code, and
 * compactViewChanged reports the wall setting as it is stored.
 */
#pragma once

#include <QWidget>

#include <memory>

class PlayerDb;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TranslationsManager;

// The preferences tab: language, the game options, the own avatar and the tile design with a
// preview. Each change is stored at once; there is no OK step.
class PreferencesWindow : public QWidget {
    Q_OBJECT

public:
    // Neither is owned; both outlive the page. Building the page applies the saved tile design.
    PreferencesWindow(TranslationsManager* translations, PlayerDb* playerDb, QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // Looks the box up by the object name it was given when made; returns null for an unknown
    // name.
    QCheckBox* checkBox(const char* objectName) const;
    QComboBox* tileBlankSelection() const;
    QComboBox* tileFaceSelection() const;
    QComboBox* languageSelection() const;
    QLabel* avatarLabel() const;
    QPushButton* setAvatarButton() const;

signals:
    // Carries the stored value, which is true when the full-wall box is unchecked.
    void compactViewChanged(bool compactView);

public slots:
    void onPlayerPictureUpdate(qint32 pid);
    void on_quickLastDrawnTileDiscard_stateChanged(int newState);
    void on_autoPopdownScoreDialog_stateChanged(int newState);
    void on_setAvatarButton_clicked();
    void on_inGameSoundCheckBox_stateChanged(int newState);
    void on_animationsCheckBox_stateChanged(int newState);
    void on_compactViewBox_stateChanged(int newState);
    void onTileBlankSelectionIndexChanged(int index);
    void onTileFaceSelectionIndexChanged(int index);
    void onLanguageSelectionCurrentIndexChanged(int index);
    void on_tableInvitesCheckBox_stateChanged(int newState);
    void on_autoReplaceBonus_stateChanged(int newState);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Every pointer stays null until setupForm runs. Destroying the Form does not delete the
    // widgets, which their Qt parents own.
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QFrame* preferencesTopFrame = nullptr;
        QLabel* label_5 = nullptr;
        QScrollArea* scrollArea = nullptr;
        QWidget* scrollAreaWidgetContents = nullptr;
        QGroupBox* groupBox_4 = nullptr;
        QComboBox* languageSelection = nullptr;
        QGroupBox* groupBox = nullptr;
        QCheckBox* autoReplaceBonus = nullptr;
        QCheckBox* autoPopdownScoreDialog = nullptr;
        QCheckBox* inGameSoundCheckBox = nullptr;
        QCheckBox* animationsCheckBox = nullptr;
        QCheckBox* compactViewBox = nullptr;
        QCheckBox* tableInvitesCheckBox = nullptr;
        QCheckBox* quickLastDrawnTileDiscard = nullptr;
        QGroupBox* groupBox_2 = nullptr;
        QLabel* avatarLabel = nullptr;
        QPushButton* setAvatarButton = nullptr;
        QGroupBox* tileGraphics = nullptr;
        QLabel* tileFront = nullptr;
        QLabel* tileBack = nullptr;
        QLabel* hiddenTileRight = nullptr;
        QLabel* label_6 = nullptr;
        QComboBox* tileFaceSelection = nullptr;
        QLabel* label = nullptr;
        QComboBox* tileBlankSelection = nullptr;
    };

    void setupForm();
    void retranslateForm();
    void connectCheckBoxes();
    void loadCheckBoxes();
    void fillTileCombo(QComboBox* combo, const QStringList& names, const char* key);
    void fillLanguages();
    void applyTileset();
    void updatePreview();
    void retranslateTileNames();
    // Writes one bool to QSettings under the given key at once.
    void storeBool(const char* key, bool value);

    TranslationsManager* m_translations;
    PlayerDb* m_playerDb;
    std::unique_ptr<Form> m_form;
};
