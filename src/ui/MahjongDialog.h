#pragma once

#include <QFrame>
#include <QPoint>

#include <memory>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The frame of the client's own dialogs: a child frame inside its parent (not a native
// window) with a style-sheet drawn title bar, an optional close button, dragging by the
// title bar and centring in the parent.
class MahjongDialog : public QFrame {
    Q_OBJECT
public:
    enum Option {
        ShowCloseButton = 1,
        HideTopBar = 2,
    };
    Q_DECLARE_FLAGS(Options, Option)

    explicit MahjongDialog(QWidget* parent, Options options = {});
    ~MahjongDialog() override;

    // Puts content under the title bar and follows its title, size and visibility.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    QFrame* topBar() const;
    QLabel* titleLabel() const;
    QToolButton* closeButton() const;

    // Not clamped: a frame larger than its parent gets a negative position.
    void centerInParent();
    void showAndRaise(bool center);

    bool isDragging() const { return m_dragging; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void onCloseClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* layout = nullptr;
        QFrame* topBar = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        QLabel* titleText = nullptr;
        QToolButton* closeButton = nullptr;
    };

    void setupForm();
    void capToParent();

    std::unique_ptr<Form> m_form;
    QWidget* m_content = nullptr;
    bool m_dragging = false;
    QPoint m_pressPoint;
    bool m_realised = false;
    bool m_titleGuard = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MahjongDialog::Options)

// Keeps a MahjongDialog centred in its parent while the parent is resized.
class AutoCenterToParent : public QObject {
    Q_OBJECT
public:
    // window must be a MahjongDialog with a parent; the object becomes its child.
    explicit AutoCenterToParent(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
