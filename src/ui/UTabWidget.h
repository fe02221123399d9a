#pragma once

#include <QStackedWidget>
#include <QWidget>

#include <memory>

class QFrame;
class QHBoxLayout;
class QIcon;
class QSpacerItem;
class QTabBar;
class QVBoxLayout;

// The page pane of UTabWidget, a class of its own for the style sheet.
class UStackedWidget : public QStackedWidget {
    Q_OBJECT
public:
    explicit UStackedWidget(QWidget* parent = nullptr);
};

// A tab widget built from a tab bar and a page pane, so that the style sheet can style the
// tab row, the pane and the bottom frame separately.
class UTabWidget : public QWidget {
    Q_OBJECT
public:
    explicit UTabWidget(QWidget* parent = nullptr);
    ~UTabWidget() override;

    int addTab(QWidget* page, const QString& label);
    int count() const;
    void setCurrentIndex(int index);
    int currentIndex() const;
    QWidget* widget(int index) const;
    void setTabText(int index, const QString& text);
    void setTabIcon(int index, const QIcon& icon);

    QTabBar* tabBar() const;
    UStackedWidget* pane() const;

signals:
    void currentChanged(int currentIndex);

private:
    struct Form {
        QVBoxLayout* vboxLayout = nullptr;
        QFrame* tabBarContainer = nullptr;
        QHBoxLayout* hboxLayout = nullptr;
        QTabBar* tabBar = nullptr;
        QSpacerItem* spacer = nullptr;
        UStackedWidget* tabPane = nullptr;
        QFrame* bottomFrame = nullptr;
    };

    std::unique_ptr<Form> m_form;
};
