#pragma once

#include "tournaments/InfoPage.h"

class EmbeddedWebView;

// The information page in an embedded web view on the shared profile.
class WebInfoPage : public InfoPage {
    Q_OBJECT
public:
    explicit WebInfoPage(QWidget* parent = nullptr);

    void load(const QUrl& url) override;
    void stop() override;
    void clear() override;
    void setTransparent() override;

    EmbeddedWebView* view() const { return m_view; }

private:
    EmbeddedWebView* m_view = nullptr;
};
