#pragma once

#include <QObject>

#include <initializer_list>

class QLabel;

// Keeps word-wrapped labels as tall as their text needs at their width. A frame that takes
// its layout's minimum size counts a wrapped label as one line and cuts the rest off; the
// labels' minimum heights are re-made whenever their width, font or style changes, and
// after every new text through fit().
class WrappedLabelFitter : public QObject {
    Q_OBJECT
public:
    WrappedLabelFitter(QObject* parent, std::initializer_list<QLabel*> labels);

    void fit();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void fitLabel(QLabel* label);

    QList<QLabel*> m_labels;
};
