#pragma once
// The play list's columns: a header over entryList (level, clear lamp, best EX score and its
// rate beside each entry's "artist - title" and play time) and the delegate that draws each
// line's cells under the header's sections. A click on a section sorts the list by it; a second
// click on the same section turns the order round.
//
// The scores are looked up when a line is first drawn and kept until the window is told they
// changed, so a list of any length opens at the cost of the lines on screen.

#include "app/chart_header_cache.h"
#include "chart/chart.h"
#include "scores/score_types.h"

#include <QHeaderView>
#include <QListWidget>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

class QStandardItemModel;

namespace zeltra {

enum class PlayListColumn { Entry = 0, Level, Lamp, Ex, Rate, Time, Count };

class PlayListScores {
public:
    // The best kept for a chart file, or nothing (never played, or not known by that path).
    using Lookup = std::function<std::optional<BestScore>(const std::string& chartPath)>;

    void SetLookup(Lookup lookup);
    // What is kept for `path`, looked up once.
    const std::optional<BestScore>& Of(const std::string& path);
    // The next Of looks again (a play was recorded, the database was opened).
    void Forget() { cache_.clear(); }

private:
    Lookup lookup_;
    std::unordered_map<std::string, std::optional<BestScore>> cache_;
};

// Entries to sort and draw by: the window's model.
using EntryAt = std::function<const ChartSummary*(int row)>;
// What the chart file at a path tells beyond its entry; null while it is not known yet.
using DetailsOf = std::function<const ChartHeaderInfo*(const std::string& chartPath)>;

// The list's lines leave room at the top of its frame for the header.
class EntryList final : public QListWidget {
public:
    using QAbstractScrollArea::setViewportMargins;
    using QListWidget::QListWidget;
};

class PlayListHeader final : public QHeaderView {
public:
    explicit PlayListHeader(QWidget* parent);
    // The section captions.
    void SetCaptions(const QStringList& captions);
    // Widths after the text column: it takes what the others leave.
    void FitTo(int width);

private:
    QStandardItemModel* captions_;
};

class PlayListDelegate final : public QStyledItemDelegate {
public:
    // The level's cell shows the difficulty's tag before the level, the entry's cell the
    // subtitle after the title, as `detailsOf` knows them.
    PlayListDelegate(const QHeaderView& header, PlayListScores& scores, EntryAt entryAt,
                     DetailsOf detailsOf, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const QHeaderView& header_;
    PlayListScores& scores_;
    EntryAt entryAt_;
    DetailsOf detailsOf_;
};

// Whether entry `a` goes before `b` when sorted by `column` (ascending: the lowest level, the
// lowest lamp, the lowest score first; entries never played before played ones).
bool EntryBefore(PlayListColumn column, const ChartSummary& a, const ChartSummary& b,
                 PlayListScores& scores);

} // namespace zeltra
