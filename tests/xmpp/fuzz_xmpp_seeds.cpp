// Writes the seed inputs of the XMPP fuzz targets into <dir>/xmpp_parse, xmpp_readers,
// xmpp_text and xmpp_roundtrip: the XML and the short texts of the XMPP tests (every
// string literal of the given test sources, adjacent literals joined), each in the input
// form of its target.
//   fuzz_xmpp_seeds <dir> <test source>...

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>

#include <cstdio>

namespace {

// The string literals of a C++ source with the usual escapes decoded, adjacent literals
// joined as the compiler joins them.
QList<QByteArray> literals(const QByteArray& source)
{
    QList<QByteArray> out;
    QByteArray current;
    bool open = false;
    qsizetype i = 0;
    const qsizetype n = source.size();
    while (i < n) {
        const char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            i = source.indexOf('\n', i);
            if (i < 0)
                break;
            continue;
        }
        if (c == '\'' && i + 2 < n) {
            // A character literal, so that '"' opens no string.
            const qsizetype end = source.indexOf('\'', i + (source[i + 1] == '\\' ? 3 : 2));
            if (end > i && end - i <= 6) {
                i = end + 1;
                continue;
            }
        }
        if (c == '"') {
            for (++i; i < n && source[i] != '"'; ++i) {
                if (source[i] != '\\' || i + 1 >= n) {
                    current += source[i];
                    continue;
                }
                const char e = source[++i];
                if (e == 'x' && i + 2 < n) {
                    current += QByteArray::fromHex(source.mid(i + 1, 2)).left(1);
                    i += 2;
                } else if (e == 'n') {
                    current += '\n';
                } else if (e == 'r') {
                    current += '\r';
                } else if (e == 't') {
                    current += '\t';
                } else {
                    current += e;
                }
            }
            ++i;
            open = true;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (open) {
            out << current;
            current.clear();
            open = false;
        }
        ++i;
    }
    if (open)
        out << current;
    return out;
}

bool write(const QString& dir, const QByteArray& seed)
{
    QDir().mkpath(dir);
    const QString name = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
    QFile file(dir + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(seed) == seed.size();
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzz_xmpp_seeds <dir> <test source>...\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QByteArray header = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                              "xmlns:stream='http://etherx.jabber.org/streams' from='localhost' id='s1' "
                              "xml:lang='en' version='1.0'>";
    bool ok = true;
    QByteArray everything;
    for (int a = 2; a < argc; ++a) {
        QFile source(QString::fromLocal8Bit(argv[a]));
        if (!source.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[a]);
            return 1;
        }
        for (const QByteArray& literal : literals(source.readAll())) {
            if (literal.startsWith('<')) {
                everything += literal;
                ok = write(dir + "/xmpp_readers", literal) && ok;
                // Whole, after a header of its own, and in chunks of 1, 3 and 7 bytes.
                ok = write(dir + "/xmpp_parse", QByteArray(1, '\x10') + literal) && ok;
                ok = write(dir + "/xmpp_parse", QByteArray("\x03\x01\x03\x07", 4) + header + literal) && ok;
            } else if (!literal.isEmpty() && literal.size() <= 80) {
                ok = write(dir + "/xmpp_text", literal) && ok;
            }
        }
    }
    ok = write(dir + "/xmpp_parse", QByteArray(1, '\x10') + everything.left(8000) + "</stream:stream>") && ok;
    for (int kind = 0; kind < 9; ++kind) {
        QByteArray seed;
        for (int i = 0; i < 64; ++i)
            seed += char((kind * 37 + i * 11) & 0xff);
        seed[seed.size() - 1] = char(kind);
        ok = write(dir + "/xmpp_roundtrip", seed) && ok;
    }
    return ok ? 0 : 1;
}
