#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

class QSettings;

// Display texts shared by the whole client. Time texts are translated in the
// "MahjongApplication" context, placeholders and the ellipsis in "Utils".
namespace Utils {

// Local time in the short format of the chosen language's locale (the default QLocale).
QString formatDateTime(const QDateTime& dateTime);
QString formatDate(const QDateTime& dateTime);
QString formatTime(const QDateTime& dateTime);

QString minutesText(int seconds);
// Empty for a negative number of seconds.
QString timeLeftSecondsText(int seconds);
QString timeLeftText(const QDateTime& from, const QDateTime& to);
// "now" once the start is not after the current server time.
QString timeToStartTitle(const QDateTime& start);

QString notAvailableText();
QString ellipsisText();
QString undefinedText();

// At most maxChars characters (never fewer than 3), the middle replaced by "...".
QString elideMiddleChars(const QString& text, int maxChars);

Qt::CheckState settingsCheckState(QSettings& settings, const char* key, bool defaultValue);
Qt::CheckState invertCheckState(Qt::CheckState state);

// A rich-text link; text, url and style are escaped, so plain text goes in as shown.
// The coloured snippets are in "ui/TextUtils.h".
QString htmlLinkStyled(const QString& url, const QString& text, const QString& style);

// The settings-store text of a value; a type without a text form gives its type name.
QString variantToString(const QVariant& value);
// The whole file as text, or an empty string when it cannot be opened.
QString readFile(const QString& path);

// The player id in a JID's node ("42@host/res" -> 42); -1 when the node is not a decimal
// number greater than 0, so room and server addresses never pass for a player.
qint32 playerIdFromJid(const QString& jid);

bool isFriendSubscription(int subscriptionFlags);

// RosterItem provides int subscription() and bestPresence() -> pointer (or null) to a
// presence with int availability(), as the chat roster item does.
template <typename RosterItem> bool isOnlineFriend(const RosterItem* item)
{
    if (!item || !isFriendSubscription(item->subscription()))
        return false;
    const auto* presence = item->bestPresence();
    if (!presence)
        return false;
    const int availability = presence->availability();
    // 0 is an error presence, 1 an unavailable one.
    return availability != 0 && availability != 1;
}

}
