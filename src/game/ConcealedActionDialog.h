#pragma once

#include "domain/Tile.h"

#include <QFrame>

#include <memory>

class QPushButton;
class QVBoxLayout;

// The column of buttons over the table for the actions the own player may take without a
// discard: riichi, a concealed kong, a pong extended to a kong, a flower replaced. It only
// offers the choice; the table window lets the player pick the tiles and shows Cancel
// meanwhile. It never shows or hides itself.
class ConcealedActionDialog : public QFrame {
    Q_OBJECT
public:
    explicit ConcealedActionDialog(QWidget* parent);
    ~ConcealedActionDialog() override;

    // Shows one button per offered type (4, 8, 64, 128) and nothing else, Cancel hidden.
    void setOptions(const meld_offer_vector& offers);
    // Only Cancel, while the tiles are chosen.
    void hideOptions();

    QPushButton* riichiButton() const;
    QPushButton* kongButton() const;
    QPushButton* pongToKongButton() const;
    QPushButton* replaceBonusButton() const;
    QPushButton* cancelButton() const;

signals:
    void riichiSelected();
    void kongSelected();
    void pongToKongSelected();
    void replaceFlowerSelected();
    void cancelSelected();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        QVBoxLayout* verticalLayout = nullptr;
        QPushButton* riichiButton = nullptr;
        QPushButton* kongButton = nullptr;
        QPushButton* pongToKongButton = nullptr;
        QPushButton* replaceBonusButton = nullptr;
        QPushButton* cancelButton = nullptr;
    };

    void setupForm();
    void retranslateUi();

    std::unique_ptr<Form> m_form;
};
