#pragma once

#include "tournaments/InfoPage.h"

#include <QStringList>

#include <memory>

class WebPages;

// The parts of the program that bring the web engine and the audio libraries. Loading those
// libraries alone takes longer than a bare window's whole start, so the program loads them
// from a module beside its binary once the splash shows, instead of before its first line.
struct ClientExtrasApi {
    // Before any web page exists.
    void (*registerWebSchemes)();
    void (*setTrustedHosts)(const QStringList& hosts);
    // Made and installed; uninstalled and gone with destroySoundEffects.
    void* (*createSoundEffects)();
    void (*loadSoundEffects)(void* effects, QWidget* owner);
    void (*destroySoundEffects)(void* effects);
    // The table's sounds play through this once the effects exist.
    void (*playSoundEffect)(void* effects, int effect);
    // The lobby's looping music, on or off.
    void (*switchLobbyMusic)(void* effects, bool play);
    // The main window's web pages; lives as long as the module.
    WebPages* (*webPages)();
    // The tournament windows' information pages, in the web engine.
    InfoPage* (*createInfoPage)(QWidget* parent);
};

// The module's one entry point.
extern "C" const ClientExtrasApi* mjClientExtras();

// Loads the module on first use; without it the program goes on with neither web pages nor
// sound (a warning says so). GUI thread only.
class ClientExtras {
public:
    // The module at modulePath(), or at the given path.
    ClientExtras();
    explicit ClientExtras(const QString& path);
    ~ClientExtras();
    ClientExtras(const ClientExtras&) = delete;
    ClientExtras& operator=(const ClientExtras&) = delete;

    // The module's path: beside the program's binary.
    static QString modulePath();

    bool isLoaded() const { return m_api != nullptr; }
    // Loads the module now, if that was not tried yet.
    void load() { api(); }
    void setTrustedHosts(const QStringList& hosts);
    void loadSoundEffects(QWidget* owner);
    // The module's web pages, or null without the module.
    WebPages* webPages();
    // Makes the module's information pages; empty without the module.
    InfoPageFactory tournamentPages();

private:
    const ClientExtrasApi* api();

    QString m_path;
    bool m_tried = false;
    const ClientExtrasApi* m_api = nullptr;
    void* m_soundEffects = nullptr;
};
