// QXmpp's side of the XMPP parse benchmark: the recorded server-to-client stream read through
// QXmppStream, each stanza made into QXmppMessage, QXmppPresence or QXmppIq, as its client
// does before routing them. Prints one JSON line for bench_xmpp:
//   {"bytes": …, "messages": …, "presences": …, "iqs": …, "elements": …, "seconds": [per pass]}
//
//   xmpp_peer [--passes N] [--fixed-reads] RECORDING
//
// QXmppStream parses whatever it has buffered as a whole document and keeps the buffer when
// that fails, so it relies on reads that end where the server's writes end: a read holding a
// stanza and a piece of the next leaves both waiting for a later read, and a buffer that never
// ends on a boundary is parsed again on every read. The reads here are therefore the ones a
// server flushing each element would give: at most 4 KiB, ending at the end of an element
// unless one element alone is larger (then 4 KiB pieces of it, the last at its end). That is
// the best case of this design; our parser gets plain 4 KiB pieces. --fixed-reads gives the
// peer those too, to see the difference.

#include <QByteArray>
#include <QCoreApplication>
#include <QDomElement>
#include <QFile>
#include <QSslSocket>
#include <QStringList>

#include <QXmppIq.h>
#include <QXmppMessage.h>
#include <QXmppPresence.h>
#include <QXmppStream.h>
#include <QXmppStreamFeatures.h>

#include "XmppReads.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A socket that hands out the bytes it is given, as one read, instead of reading the network.
class MemorySocket : public QSslSocket {
public:
    MemorySocket() { setOpenMode(QIODevice::ReadWrite); }

    void receive(const char* data, qint64 size)
    {
        m_data = data;
        m_size = size;
        emit readyRead();
    }

    qint64 bytesAvailable() const override { return m_size; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = std::min(maxSize, m_size);
        std::memcpy(data, m_data, size_t(n));
        m_data += n;
        m_size -= n;
        return n;
    }
    qint64 writeData(const char*, qint64 size) override { return size; }

private:
    const char* m_data = nullptr;
    qint64 m_size = 0;
};

struct Counts {
    long long messages = 0;
    long long presences = 0;
    long long iqs = 0;
    long long elements = 0;
    long long checksum = 0;
};

// The stream as QXmppOutgoingClient receives it, each stanza into its object.
class PeerStream : public QXmppStream {
public:
    PeerStream()
        : QXmppStream(nullptr)
    {
        setSocket(&m_socket);
    }

    void receive(const char* data, qint64 size) { m_socket.receive(data, size); }
    // A new stream document, as after SASL success.
    void restart() { handleStart(); }
    const Counts& counts() const { return m_counts; }

protected:
    void handleStream(const QDomElement&) override { }

    void handleStanza(const QDomElement& element) override
    {
        if (element.isNull())
            return;
        ++m_counts.elements;
        const QString name = element.tagName();
        if (name == QLatin1String("message")) {
            QXmppMessage message;
            message.parse(element);
            ++m_counts.messages;
            m_counts.checksum += message.body().size();
        } else if (name == QLatin1String("presence")) {
            QXmppPresence presence;
            presence.parse(element);
            ++m_counts.presences;
            m_counts.checksum += presence.photoHash().size();
        } else if (name == QLatin1String("iq")) {
            QXmppIq iq;
            iq.parse(element);
            ++m_counts.iqs;
            m_counts.checksum += iq.id().size();
        } else if (name == QLatin1String("features")) {
            QXmppStreamFeatures features;
            features.parse(element);
        }
    }

private:
    MemorySocket m_socket;
    Counts m_counts;
};

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int passes = 5;
    bool aligned = true;
    for (;;) {
        if (args.size() >= 2 && args.at(0) == QLatin1String("--passes")) {
            passes = args.at(1).toInt();
            args = args.mid(2);
        } else if (!args.isEmpty() && args.at(0) == QLatin1String("--fixed-reads")) {
            aligned = false;
            args = args.mid(1);
        } else {
            break;
        }
    }
    if (args.size() != 1 || passes < 1) {
        std::fprintf(stderr, "usage: xmpp_peer [--passes N] [--fixed-reads] RECORDING\n");
        return 2;
    }
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "xmpp_peer: cannot read %s\n", qPrintable(args.at(0)));
        return 1;
    }
    const QByteArray bytes = file.readAll();
    const auto documents
        = xmppreads::documents(std::string_view(bytes.constData(), std::size_t(bytes.size())), aligned);

    std::vector<double> seconds;
    Counts counts;
    for (int pass = 0; pass < passes; ++pass) {
        const auto start = std::chrono::steady_clock::now();
        PeerStream stream;
        for (const auto& document : documents) {
            stream.restart();
            for (const auto& [at, size] : document)
                stream.receive(bytes.constData() + at, qint64(size));
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        counts = stream.counts();
    }
    std::printf("{\"bytes\": %lld, \"messages\": %lld, \"presences\": %lld, \"iqs\": %lld, \"elements\": %lld, "
                "\"checksum\": %lld, \"seconds\": [",
        static_cast<long long>(bytes.size()), counts.messages, counts.presences, counts.iqs, counts.elements,
        counts.checksum);
    for (std::size_t i = 0; i < seconds.size(); ++i)
        std::printf("%s%.6f", i ? ", " : "", seconds[i]);
    std::printf("]}\n");
    return 0;
}
