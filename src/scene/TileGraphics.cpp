/*
 * Keeps the chosen tile design and the game scale, and keeps two painters' image sets in step with
 * them. setTileset and setDevicePixelRatio rebuild the base set on the GUI thread, read from the
 * cache or rendered, and at once give the scaled painter a quick rescale of it; setGameScale does
 * only the quick rescale. startWorker then runs at most one ResizeWorker at a time, which renders
 * the sharp scaled set and writes the base sets queued in m_unwritten. onThreadFinished compares
 * that worker's inputs with the current ones and either starts another or installs its result;
 * onAboutToQuit and the destructor wait for a running worker so its writes complete.
 */
#include "scene/TileGraphics.h"

#include "scene/ResizeWorker.h"
#include "scene/SceneLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScopeGuard>

#include <array>
#include <cmath>

namespace {

struct Design {
    const char* name;
    const char* resource;
};

// Indexed by the positions the settings store, so the order must match Foregrounds' count and must
// not change without moving saved choices.
constexpr std::array<Design, TileGraphics::DesignCount> Backgrounds { {
    { QT_TRANSLATE_NOOP("TileGraphics", "Bamboo"), "resources:/tiles-blank-default.png" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Green 1"), "resources:/tiles-blank-green.png" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Red"), "resources:/tiles-blank-red.png" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Green 2"), "resources:/tiles-blank-green.svg" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Dark wood"), "resources:/tiles-blank-darkwood.svg" },
} };

constexpr std::array<Design, TileGraphics::DesignCount> Foregrounds { {
    { QT_TRANSLATE_NOOP("TileGraphics", "Numbered"), "resources:/tiles-fg.svg" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Mixed numbered"), "resources:/tiles-fg-half-marked.svg" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Without numbers"), "resources:/tiles-fg-no-marks.svg" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Rustic numbered"), "resources:/tiles-fg.png" },
    { QT_TRANSLATE_NOOP("TileGraphics", "Simple tiles"), "resources:/tiles-fg-simple.svg" },
} };

// The names are marked with QT_TRANSLATE_NOOP and only translated here, at call time, so a
// language change shows on the next call.
QStringList names(const std::array<Design, TileGraphics::DesignCount>& designs)
{
    QStringList list;
    for (const Design& design : designs)
        list << TileGraphics::tr(design.name);
    return list;
}

// Positions come from user-editable settings.
int validPosition(int position, const char* what)
{
    // For example, position 7 or -1 logs a warning and yields 0, the first design.
    if (position >= 0 && position < TileGraphics::DesignCount)
        return position;
    qCWarning(lcScene) << "no tile" << what << "at position" << position << "- using the first";
    return 0;
}

double quantised(double c)
{
    // Example: 1.37 gives trunc(43.84) = 43, so 43/32 = 1.34375. Values above MaxScale are first
    // cut to it. Zero, negative or tiny values truncate to 0 or below and become 1/32.
    const double steps = std::trunc(std::min(c, TileGraphics::MaxScale) * 32.0);
    return std::max(steps, 1.0) / 32.0;
}

qreal applicationPixelRatio()
{
    // Without a GUI application there is no screen to match.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return TileRenderer::sanitizedRatio(qApp->devicePixelRatio());
    return 1.0;
}

}

TileGraphics::TileGraphics(QObject* parent)
    : TileGraphics(Options {}, parent)
{
}

TileGraphics::TileGraphics(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    // Only the default render path defers base writes; a supplied render function is trusted to
    // cache by itself, so renderBase calls it directly.
    if (!m_options.render) {
        // The folders are captured by value, so the lambda stays valid when it is copied into a
        // worker thread.
        m_options.render = [folders = m_options.folders](const TileSources& sources, const TileScale& scale,
                               qreal ratio) { return renderTileImages(sources, scale, ratio, folders); };
        m_deferBaseWrites = true;
    }
    if (!m_options.write) {
        // The write result is dropped; writeTileImages logs its own failures.
        m_options.write = [folders = m_options.folders](const TileImages& images, const TileSources& sources) {
            writeTileImages(images, sources, folders);
        };
    }
    const qreal ratio = m_options.devicePixelRatio;
    // An option of 0, a negative or a non-finite value falls back to the screen's ratio, or 1
    // without a GUI application.
    m_devicePixelRatio
        = ratio > 0 && std::isfinite(ratio) ? TileRenderer::sanitizedRatio(ratio) : applicationPixelRatio();
    // Without an application object there is no aboutToQuit, and only the destructor stops the
    // worker.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &TileGraphics::onAboutToQuit);
}

TileGraphics::~TileGraphics()
{
    // Nobody may reach this object while the worker is being stopped.
    uninstallSelf();
    if (m_worker) {
        // Disconnecting first keeps an already queued finished signal from reaching
        // onThreadFinished during or after destruction.
        disconnect(m_worker, nullptr, this, nullptr);
        // The worker is a child of this object but is waited for and deleted here explicitly,
        // before QObject would delete it while it might still run.
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

QStringList TileGraphics::backgrounds()
{
    return names(Backgrounds);
}

QStringList TileGraphics::foregrounds()
{
    return names(Foregrounds);
}

TileSources TileGraphics::sources(int background, int foreground)
{
    return TileSources { QString::fromLatin1(Backgrounds[validPosition(background, "background")].resource),
        QString::fromLatin1(Foregrounds[validPosition(foreground, "foreground")].resource), HighlightSource };
}

void TileGraphics::setTileset(int background, int foreground)
{
    const TileSources chosen = sources(background, foreground);
    // Equal sources mean nothing to redraw and no signal.
    if (chosen == m_sources)
        return;
    m_sources = chosen;
    renderBase();
    emit tileGraphicsChanged();
}

void TileGraphics::renderBase()
{
    std::unique_ptr<TileImages> base;
    // A cache miss here is rendered directly with the TileImages constructor, not
    // renderTileImages, so the GUI thread never encodes; a shared copy is queued for the next
    // worker to write.
    if (m_deferBaseWrites) {
        // Encoding a whole set takes longer than rendering it: the worker writes it.
        base = readTileImages(m_sources, TileScale {}, m_devicePixelRatio, m_options.folders);
        if (!base) {
            base = std::make_unique<TileImages>(m_sources, TileScale {}, m_devicePixelRatio);
            m_unwritten.push_back(UnwrittenTileSet { m_sources, base->sharedCopy() });
        }
    } else {
        base = m_options.render(m_sources, TileScale {}, m_devicePixelRatio);
    }
    m_basePainter.setImages(std::move(base));
    // When no base set results, the scaled painter keeps its previous set.
    if (TileImages* base = m_basePainter.images())
        m_scaledPainter.setImages(std::make_unique<TileImages>(*base, m_scale));
    startWorker();
}

void TileGraphics::setGameScale(const TileScale& scale)
{
    if (!std::isfinite(scale.x) || !std::isfinite(scale.y) || !std::isfinite(scale.z)) {
        qCWarning(lcScene) << "ignoring a game scale that is not finite:" << scale.x << scale.y << scale.z;
        return;
    }
    const TileScale next { quantised(scale.x), quantised(scale.y), quantised(scale.z) };
    if (next == m_scale)
        return;
    // A handler of gameScaleChanged() that sets the scale again would recurse.
    if (m_busy)
        return;
    TileImages* base = m_basePainter.images();
    if (!base) {
        // No design yet: the first one is made at this scale.
        m_scale = next;
        return;
    }
    m_busy = true;
    // The guard clears m_busy on every exit, including when a handler of gameScaleChanged throws.
    const auto clearBusy = qScopeGuard([this] { m_busy = false; });
    m_scale = next;
    // The quick rescale shows the new scale at once; the worker replaces it with a sharp render.
    m_scaledPainter.setImages(std::make_unique<TileImages>(*base, m_scale));
    startWorker();
    emit gameScaleChanged();
}

void TileGraphics::setDevicePixelRatio(qreal ratio)
{
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        qCWarning(lcScene) << "ignoring device pixel ratio" << ratio;
        return;
    }
    ratio = TileRenderer::sanitizedRatio(ratio);
    if (ratio == m_devicePixelRatio)
        return;
    m_devicePixelRatio = ratio;
    // Before any design is chosen only the ratio is stored; the first setTileset uses it.
    if (m_sources.background.isEmpty())
        return;
    renderBase();
    emit tileGraphicsChanged();
}

QPixmap TileGraphics::lastTileMarker() const
{
    // Pixmaps need a GUI application.
    if (m_lastTileMarker.isNull() && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        m_lastTileMarker = QPixmap(QStringLiteral("resources:/last-tile-marker.png"));
    return m_lastTileMarker;
}

void TileGraphics::startWorker()
{
    // The running worker is checked against the stored values when it finishes.
    if (m_worker)
        return;
    m_worker = new ResizeWorker(
        m_sources, m_scale, m_devicePixelRatio, m_options.render, std::move(m_unwritten), m_options.write, this);
    // The vector is moved from, so it is cleared to leave it in a known empty state.
    m_unwritten.clear();
    // Queued, so the slot runs on the GUI thread once the thread has ended, not on the worker
    // thread.
    connect(m_worker, &QThread::finished, this, &TileGraphics::onThreadFinished, Qt::QueuedConnection);
    m_worker->start(QThread::InheritPriority);
}

void TileGraphics::onThreadFinished()
{
    // A finish queued before onAboutToQuit forgot its worker comes from an object that may be
    // gone: compare the pointer, never follow it.
    if (sender() == nullptr || sender() != m_worker)
        return;
    ResizeWorker* worker = std::exchange(m_worker, nullptr);
    // deleteLater only takes effect in the event loop, so the worker may still be used below.
    worker->deleteLater();
    std::unique_ptr<TileImages> result = worker->takeResult();
    // A result made for older sources, scale or ratio is dropped and a new worker starts from the
    // current values.
    const bool stale = worker->sources() != m_sources || !(worker->scale() == m_scale)
        || worker->devicePixelRatio() != m_devicePixelRatio;
    if (stale)
        startWorker();
    else if (result)
        m_scaledPainter.setImages(std::move(result));
    // Base sets queued while the worker ran get their own worker; startWorker does nothing if the
    // stale case already started one.
    if (!m_unwritten.empty())
        startWorker();
    emit gameScaleChanged();
}

void TileGraphics::onAboutToQuit()
{
    // Sets not handed to a worker yet are rendered again next time.
    m_unwritten.clear();
    if (!m_worker)
        return;
    // Forgetting the worker first makes its later finished signal fail the sender check in
    // onThreadFinished.
    ResizeWorker* worker = std::exchange(m_worker, nullptr);
    // Its writes finish; its result goes with it.
    worker->wait();
    worker->deleteLater();
}

const TileImages* TileGraphics::currentBaseImages()
{
    // Through the installed instance, so callers with no reference to the object can reach its
    // sets.
    TileGraphics* graphics = instance();
    return graphics ? graphics->m_basePainter.images() : nullptr;
}

const TileImages* TileGraphics::currentScaledImages()
{
    TileGraphics* graphics = instance();
    return graphics ? graphics->m_scaledPainter.images() : nullptr;
}
