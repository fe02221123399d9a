#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace xmpp {

// The SHA-1 digest of `data` (20 bytes), the same as QCryptographicHash's: with the
// processor's SHA instructions where it has them, several times quicker on avatar photos.
QByteArray sha1(QByteArrayView data);

}
