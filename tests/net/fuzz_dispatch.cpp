// libFuzzer entry: a byte stream from the game server, cut into frames and handed to the
// ConnectionManager as its socket does. What the manager sends goes into one end of a
// socket pair that nobody reads. Every signal the manager emits is recorded. No exception
// may leave the manager, and once it has reported a failure (exceptionCaught) it handles
// nothing more: no further signal, nothing kept in its queue, not even a message that a
// healthy session handles.
// Input: one option byte, then the stream. Option bit 0: more messages arrive while a
// receiver of a signal runs (as during a modal dialog); bits 1-2: how many each time,
// less one; bit 3: the socket is closed, so every write fails.

#include "net/FrameAssembler.h"
#include "net/FuzzCheck.h"
#include "server/ConnectionManager.h"
#include "server/SessionPackets.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

void discardLog(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(text));
        std::abort();
    }
}

// Records the manager's signals and plays the part of the socket.
class DispatchRun : public QObject {
    Q_OBJECT

public:
    DispatchRun(ConnectionManager& manager, std::vector<message_t> frames, bool nestedArrivals, int perArrival)
        : m_manager(manager)
        , m_frames(std::make_move_iterator(frames.begin()), std::make_move_iterator(frames.end()))
        , m_nestedArrivals(nestedArrivals)
        , m_perArrival(perArrival)
    {
        // Every signal of the manager, present and future, so the meta-object is walked
        // instead of naming them one by one.
        const QMetaObject* source = manager.metaObject();
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("recordSignal()"));
        for (int i = QObject::staticMetaObject.methodCount(); i < source->methodCount(); ++i) {
            const QMetaMethod method = source->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                QObject::connect(&manager, method, this, record);
        }
    }

    int failures() const { return m_failures; }
    int handled() const { return m_handled; }
    bool loggedOut() const { return m_loggedOut; }

    // Hands the frames on one by one, as the socket's receive loop does.
    void deliverAll()
    {
        while (!m_frames.empty()) {
            m_manager.onMessage(next());
            // Back at the top the queue is drained: handled, or dropped after a failure.
            MJ_FUZZ_CHECK(m_manager.queuedMessageCount() == 0);
        }
    }

public slots:
    void recordSignal()
    {
        const QMetaMethod signal = m_manager.metaObject()->method(senderSignalIndex());
        if (signal.name() == "exceptionCaught") {
            ++m_failures;
            // One failure, one report: the program ends after it.
            MJ_FUZZ_CHECK(m_failures == 1);
            // Whatever waited in the queue is dropped with the report.
            MJ_FUZZ_CHECK(m_manager.queuedMessageCount() == 0);
        } else {
            // The heart of it: nothing is handled once a failure has been reported, not
            // even the rest of a handler whose own write failed; nor after a forced logout.
            MJ_FUZZ_CHECK(m_failures == 0);
            MJ_FUZZ_CHECK(!m_loggedOut);
            ++m_handled;
            if (signal.name() == "forcedLogout") {
                m_loggedOut = true;
                // What queued behind the logout is dropped with it.
                MJ_FUZZ_CHECK(m_manager.queuedMessageCount() == 0);
            }
        }
        if (m_nestedArrivals)
            arriveWhileReceiverRuns();
    }

private:
    std::shared_ptr<message_t> next()
    {
        auto message = std::make_shared<message_t>(std::move(m_frames.front()));
        m_frames.pop_front();
        return message;
    }

    void arriveWhileReceiverRuns()
    {
        for (int i = 0; i < m_perArrival && !m_frames.empty(); ++i) {
            const std::size_t queued = m_manager.queuedMessageCount();
            const int handled = m_handled;
            const int failures = m_failures;
            m_manager.onMessage(next());
            // Waits for the running handler; after a failure or a forced logout it is not
            // even kept.
            MJ_FUZZ_CHECK(m_handled == handled);
            MJ_FUZZ_CHECK(m_failures == failures);
            MJ_FUZZ_CHECK(m_manager.queuedMessageCount() == (m_failures > 0 || m_loggedOut ? 0 : queued + 1));
        }
    }

    ConnectionManager& m_manager;
    std::deque<message_t> m_frames;
    const bool m_nestedArrivals;
    const int m_perArrival;
    int m_failures = 0;
    int m_handled = 0;
    bool m_loggedOut = false;
};

}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qInstallMessageHandler(discardLog);
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t options = data[0];
    mj::FrameAssembler assembler;
    mj::FrameAssembler::Result stream
        = assembler.feed(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)));

    const bool writesFail = options & 8;
    int sockets[2] = { -1, -1 };
    if (!writesFail && ::socketpair(AF_UNIX, SOCK_STREAM, 0, sockets) != 0) {
        std::perror("socketpair");
        std::abort();
    }
    try {
        // With TLS on, a connected socket waits for its handshake and sends nothing by itself.
        ConnectionManager manager(true);
        if (!writesFail)
            MJ_FUZZ_CHECK(manager.connection().setSocketDescriptor(sockets[0]));
        DispatchRun run(manager, std::move(stream.frames), options & 1, 1 + ((options >> 1) & 3));
        run.deliverAll();
        if (stream.failed()) {
            // The socket reports a broken stream; the manager passes it on.
            emit manager.connection().exceptionCaught(stream.error.toStdString());
            MJ_FUZZ_CHECK(run.failures() > 0);
        }
        if (run.failures() > 0 || run.loggedOut()) {
            const message_t healthy = styx::encode(styx::system_message_packet { 1, 1, "still there?", {} });
            const int handled = run.handled();
            manager.onMessage(std::make_shared<message_t>(healthy.begin() + 4, healthy.end()));
            MJ_FUZZ_CHECK(run.handled() == handled);
            MJ_FUZZ_CHECK(manager.queuedMessageCount() == 0);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception escaped: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "exception escaped\n");
        std::abort();
    }
    if (sockets[1] != -1)
        ::close(sockets[1]);
    return 0;
}

#include "fuzz_dispatch.moc"
