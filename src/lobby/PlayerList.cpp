/*
 * Shows player names for the latest id list given to onPlayers, one label per player, capped at
 * MaxPlayers. Each call deletes the labels, bumps a generation counter and asks the player
 * database for each distinct id. Callbacks carry the generation they were issued for, and
 * addPlayer drops answers from older ones. Clicking a name maps the id in its link back to the
 * stored name and emits userMenuRequested.
 */
#include "lobby/PlayerList.h"

#include "account/PlayerDb.h"
#include "base/Utils.h"
#include "lobby/LobbyLog.h"
#include "ui/TextUtils.h"

#include <QCursor>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include <set>

namespace {

const QString userScheme = QStringLiteral("user");
const QString placeholderPrefix = QStringLiteral("player-");

}

// Answers one lookup for the list generation that asked; the list (its Qt parent) outlives it.
class PlayerList::ScreenNameCallback : public QueryUserCallback {
public:
    ScreenNameCallback(PlayerList* list, quint64 generation)
        : QueryUserCallback(list)
        , m_list(list)
        , m_generation(generation)
    {
    }

    void found(const UserInfo& user) override { m_list->addPlayer(m_generation, user); }
    // A failed lookup shows nothing for that player.
    void failed(const QString&) override { }

private:
    PlayerList* m_list;
    quint64 m_generation;
};

PlayerList::PlayerList(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_players(new QVBoxLayout())
{
    setObjectName(QStringLiteral("PlayerList"));
    m_layout->setObjectName(QStringLiteral("layout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_players->setObjectName(QStringLiteral("players"));
    m_layout->addLayout(m_players);
}

PlayerList::~PlayerList() = default;

void PlayerList::setPlayerDb(PlayerDb* playerDb)
{
    if (playerDb == m_playerDb)
        return;
    // Drops every connection from the old database to this list.
    if (m_playerDb)
        m_playerDb->disconnect(this);
    m_playerDb = playerDb;
    // Lookups still out with the old database no longer count.
    ++m_generation;
}

QStringList PlayerList::shownNames() const
{
    QStringList names;
    // Walks the layout rather than the map, so names come out in display order, not by player id.
    for (int i = 0; i < m_players->count(); ++i) {
        const QWidget* label = m_players->itemAt(i)->widget();
        for (const auto& [pid, shown] : m_shown) {
            if (shown.label == label)
                names << shown.name;
        }
    }
    return names;
}

QLabel* PlayerList::labelOf(qint32 pid) const
{
    const auto it = m_shown.find(pid);
    return it == m_shown.end() ? nullptr : it->second.label;
}

void PlayerList::clear()
{
    // Deleting a label also removes it from the layout.
    for (auto& [pid, shown] : m_shown)
        delete shown.label;
    m_shown.clear();
}

void PlayerList::onPlayers(const std::vector<qint32>& pids)
{
    clear();
    // Bumped even without a database, so late answers for the previous list are ignored.
    const quint64 generation = ++m_generation;
    if (!m_playerDb) {
        if (!pids.empty())
            qCWarning(lcLobby) << "player list without a player database: names not shown";
        return;
    }
    std::set<qint32> asked;
    for (const qint32 pid : pids) {
        // Known names are answered inside the call, so they count at once.
        if (int(m_shown.size()) >= MaxPlayers)
            break;
        // Repeated ids in the list are asked for once.
        if (!asked.insert(pid).second)
            continue;
        m_playerDb->queryUserById(pid, new ScreenNameCallback(this, generation));
    }
}

void PlayerList::addPlayer(quint64 generation, const UserInfo& user)
{
    // Checked again here because answers that arrive later, outside the loop, are not bounded by
    // the loop's own check.
    if (generation != m_generation || int(m_shown.size()) >= MaxPlayers)
        return;
    // An answer for a player already shown is ignored, so one pid never gets two labels.
    if (user.screenname.startsWith(placeholderPrefix) || m_shown.count(user.pid) != 0)
        return;
    auto* label = new QLabel(this);
    label->setContextMenuPolicy(Qt::CustomContextMenu);
    label->setTextFormat(Qt::RichText);
    // The link names the player by id: a screen name may hold anything, and a URL's host
    // part would come back lowercased and encoded.
    label->setText(
        Utils::htmlLink(userScheme + QLatin1Char(':') + QString::number(user.pid), user.screenname, m_nickColor));
    connect(label, &QLabel::linkActivated, this, &PlayerList::onLinkActivated);
    // The map keeps the name for onLinkActivated and the label for shownNames, labelOf and clear.
    m_shown[user.pid] = Shown { user.screenname, label };
    m_players->addWidget(label);
}

void PlayerList::onLinkActivated(const QString& link)
{
    const QUrl url(link);
    if (url.scheme() != userScheme)
        return;
    bool ok = false;
    // Example: "user:42" parses to scheme "user" and path "42", giving pid 42. A non-numeric path
    // leaves ok false and ends at the warning.
    const qint32 pid = url.path().toInt(&ok);
    const auto it = ok ? m_shown.find(pid) : m_shown.end();
    if (it == m_shown.end()) {
        qCWarning(lcLobby) << "player list: link to a player not shown:" << link;
        return;
    }
    emit userMenuRequested(it->second.name, QCursor::pos());
}
