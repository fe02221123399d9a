#include "support/TestCa.h"

#include <QSslConfiguration>

namespace mjtest {

void TestCa::trustInDefaultConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    if (!authorities.contains(caCertificate))
        authorities.append(caCertificate);
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}

}
