/*
 * Assembles a tab widget from separately named pieces: a frame holding a tab bar and an expanding
 * spacer, a stacked page pane and an empty bottom frame. They are stacked vertically without
 * spacing or margins. The tab bar's current index drives the pane's page, and the pane's
 * currentChanged is forwarded. Form holds plain pointers to widgets parented to this widget, which
 * Qt deletes with it; the unique pointer owns only the struct.
 */
#include "ui/UTabWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTabBar>
#include <QVBoxLayout>

UStackedWidget::UStackedWidget(QWidget* parent)
    : QStackedWidget(parent)
{
}

UTabWidget::UTabWidget(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
    , m_form(std::make_unique<Form>())
{
    // The style sheet addresses these names.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UTabWidget"));
    resize(407, 374);

    m_form->vboxLayout = new QVBoxLayout(this);
    m_form->vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    m_form->vboxLayout->setSpacing(0);
    m_form->vboxLayout->setContentsMargins(0, 0, 0, 0);

    m_form->tabBarContainer = new QFrame(this);
    m_form->tabBarContainer->setObjectName(QStringLiteral("tabBarContainer"));
    m_form->tabBarContainer->setFrameShape(QFrame::NoFrame);
    m_form->hboxLayout = new QHBoxLayout(m_form->tabBarContainer);
    m_form->hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    m_form->hboxLayout->setSpacing(0);
    m_form->hboxLayout->setContentsMargins(0, 0, 0, 0);
    m_form->tabBar = new QTabBar(m_form->tabBarContainer);
    m_form->tabBar->setObjectName(QStringLiteral("tabBar"));
    m_form->tabBar->setDrawBase(false);
    m_form->hboxLayout->addWidget(m_form->tabBar);
    // Keeps the tabs at the left.
    m_form->spacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_form->hboxLayout->addItem(m_form->spacer);
    m_form->vboxLayout->addWidget(m_form->tabBarContainer);

    m_form->tabPane = new UStackedWidget(this);
    m_form->tabPane->setObjectName(QStringLiteral("tabPane"));
    m_form->vboxLayout->addWidget(m_form->tabPane);

    m_form->bottomFrame = new QFrame(this);
    m_form->bottomFrame->setObjectName(QStringLiteral("bottomFrame"));
    m_form->bottomFrame->setLineWidth(0);
    m_form->vboxLayout->addWidget(m_form->bottomFrame);

    // Switching tabs selects the page at the same index, and the forwarded signal then reports
    // that index.
    connect(m_form->tabBar, &QTabBar::currentChanged, m_form->tabPane, &QStackedWidget::setCurrentIndex);
    connect(m_form->tabPane, &QStackedWidget::currentChanged, this, &UTabWidget::currentChanged);
}

UTabWidget::~UTabWidget() = default;

int UTabWidget::addTab(QWidget* page, const QString& label)
{
    m_form->tabPane->addWidget(page);
    const int index = m_form->tabBar->addTab(label);
    // A visible widget redoes the tab row's layout now rather than later, so the new tab is sized
    // at once.
    if (isVisible())
        m_form->hboxLayout->activate();
    return index;
}

int UTabWidget::count() const
{
    // The count comes from the pane and the current index from the bar. They agree as long as each
    // addTab has put one page and one tab at the same index.
    return m_form->tabPane->count();
}

void UTabWidget::setCurrentIndex(int index)
{
    m_form->tabBar->setCurrentIndex(index);
}

int UTabWidget::currentIndex() const
{
    return m_form->tabBar->currentIndex();
}

QWidget* UTabWidget::widget(int index) const
{
    return m_form->tabPane->widget(index);
}

void UTabWidget::setTabText(int index, const QString& text)
{
    m_form->tabBar->setTabText(index, text);
}

void UTabWidget::setTabIcon(int index, const QIcon& icon)
{
    m_form->tabBar->setTabIcon(index, icon);
}

QTabBar* UTabWidget::tabBar() const
{
    return m_form->tabBar;
}

UStackedWidget* UTabWidget::pane() const
{
    return m_form->tabPane;
}
