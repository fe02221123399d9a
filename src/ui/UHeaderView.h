#pragma once

#include <QFont>
#include <QHeaderView>
#include <QList>

// A header that measures its sections' titles again only when something they depend on
// changed. A tree view lays its items out again for every row that comes or goes and asks
// its header for a size hint each time; the base header forgets that hint at every layout and
// measures every title again, for the same result.
class UHeaderView : public QHeaderView {
    Q_OBJECT

public:
    explicit UHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    // What the measure depends on besides the model's header data and the font, read at each
    // call: the model's data changes are told by its signals.
    QList<qint64> inputs() const;
    void forget() { m_hint = QSize(); }
    // The largest of the first and of the last shown sections' sizes from their contents.
    QSize measure() const;

    // Shown sections measured at either end, as the base header does.
    static constexpr int sectionsMeasured = 100;

    // The last measure; invalid when it is to be measured again.
    mutable QSize m_hint;
    mutable QList<qint64> m_measuredInputs;
    mutable QFont m_measuredFont;
    QList<QMetaObject::Connection> m_modelConnections;
};
