/*
 * Draws the play list as a table: the header decides where each column lies, the delegate paints a
 * line's cells at those positions, and EntryBefore orders two entries by a column. PlayListScores
 * stands between them and the score source, so painting and sorting share one cache of answers.
 * The delegate keeps references to the header and the scores, so both must outlive its painting.
 * The integer values of PlayListColumn serve as section numbers and as indices into the sample
 * texts, so all of these have to keep one order.
 */
#include "app/play_list_columns.h"

#include "app/difficulty_tag.h"
#include "app/score_texts.h"

#include <QApplication>
#include <QPainter>
#include <QStandardItemModel>

#include <algorithm>
#include <tuple>

namespace zeltra {

namespace {

// Fixed widths of the figure columns, in the widths of these texts plus a margin.
// The level's cell holds the difficulty's tag, a letter wide, before the level.
const char* const kWidestText[] = {"", "WW 99", "PERFECT", "99999", "100.0%", "00:00"};

// Entry's sample is empty, since that column is stretched and not measured.
int ColumnWidth(const QFontMetrics& metrics, PlayListColumn column) {
    return metrics.horizontalAdvance(QString::fromLatin1(kWidestText[static_cast<int>(column)])) +
           14;
}

} // namespace

void PlayListScores::SetLookup(Lookup lookup) {
    lookup_ = std::move(lookup);
    // Answers from the previous lookup, the empty ones included, must not outlive it.
    cache_.clear();
}

// The reference points into the cache. Adding other paths leaves it valid, as an unordered_map
// does not move its elements, but Forget and SetLookup end it.
const std::optional<BestScore>& PlayListScores::Of(const std::string& path) {
    const auto found = cache_.find(path);
    if (found != cache_.end())
        return found->second;
    std::optional<BestScore> best;
    if (lookup_ && !path.empty())
        best = lookup_(path);
    // An empty answer is stored too, so a chart without a score is not looked up at each paint.
    return cache_.emplace(path, std::move(best)).first->second;
}

PlayListHeader::PlayListHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), captions_(new QStandardItemModel(this)) {
    captions_->setColumnCount(static_cast<int>(PlayListColumn::Count));
    // The model has columns but no rows and serves only to give the header its sections. It must
    // be set before a single section's resize mode is.
    setModel(captions_);
    setSectionsClickable(true);
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // Must follow the call above, which sets the mode of every section and would undo this one.
    setSectionResizeMode(static_cast<int>(PlayListColumn::Entry), QHeaderView::Stretch);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setStretchLastSection(false);
}

void PlayListHeader::SetCaptions(const QStringList& captions) {
    captions_->setHorizontalHeaderLabels(captions);
    // Figures stand at the right of their cells, their captions too.
    for (const PlayListColumn figure :
         {PlayListColumn::Level, PlayListColumn::Ex, PlayListColumn::Rate, PlayListColumn::Time})
        captions_->setHeaderData(static_cast<int>(figure), Qt::Horizontal,
                                 int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    // A caption may be wider than its column's sample figure, so new captions need new widths.
    FitTo(width());
}

void PlayListHeader::FitTo(int /*width*/) {
    const QFontMetrics metrics(font());
    // Starts at 1 because section 0, Entry, stretches over what is left. Each other column takes
    // the wider of its sample and its caption, with 14 pixels added to either.
    for (int c = 1; c < static_cast<int>(PlayListColumn::Count); ++c) {
        const QString caption = captions_->headerData(c, Qt::Horizontal).toString();
        resizeSection(c, std::max(ColumnWidth(metrics, static_cast<PlayListColumn>(c)),
                                  metrics.horizontalAdvance(caption) + 14));
    }
}

PlayListDelegate::PlayListDelegate(const QHeaderView& header, PlayListScores& scores,
                                   EntryAt entryAt, DetailsOf detailsOf, QObject* parent)
    : QStyledItemDelegate(parent), header_(header), scores_(scores), entryAt_(std::move(entryAt)),
      detailsOf_(std::move(detailsOf)) {}

void PlayListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    const QString text = plain.text;
    // With the text removed, the style paints only the line's background, selection and focus; the
    // text is drawn cell by cell below.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    // The line's own text: "artist - title", a TAB and the time.
    const qsizetype tab = text.indexOf('\t');
    const QString entryText = tab < 0 ? text : text.left(tab);
    const QString timeText = tab < 0 ? QString() : text.mid(tab + 1);
    // Without an entry the line still shows its text and time, and the cells that need the entry
    // stay blank.
    const ChartSummary* entry = entryAt_ ? entryAt_(index.row()) : nullptr;
    const std::optional<BestScore>* best = entry ? &scores_.Of(entry->ChartPath) : nullptr;
    // A stored score whose lamp is NoPlay counts as unplayed, so its lamp, EX and rate cells stay
    // blank.
    const bool played = best && best->has_value() && (*best)->lamp != ClearLamp::NoPlay;

    const QFontMetrics metrics(option.font);
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const auto cell = [&](PlayListColumn column) {
        const int c = static_cast<int>(column);
        // Leaves 3 pixels free at both sides: a section at 200 with width 60 gives a cell from
        // 203, 54 wide. A section narrower than 6 gives width 0, not a negative one.
        return QRect(option.rect.left() + header_.sectionViewportPosition(c) + 3, option.rect.top(),
                     std::max(0, header_.sectionSize(c) - 6), option.rect.height());
    };
    const auto draw = [&](PlayListColumn column, const QString& value, Qt::Alignment align) {
        const QRect r = cell(column);
        painter->drawText(r, align | Qt::AlignVCenter,
                          metrics.elidedText(value, Qt::ElideRight, r.width()));
    };
    const ChartHeaderInfo* info = entry && detailsOf_ ? detailsOf_(entry->ChartPath) : nullptr;
    const Difficulty difficulty = info ? info->details.Level : Difficulty::Unknown;
    {
        const QRect r = cell(PlayListColumn::Entry);
        const QString shown = metrics.elidedText(entryText, Qt::ElideRight, r.width());
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
        // The subtitle in a quieter colour after the title, as far as it fits.
        const QString subtitle = info ? QString::fromStdString(info->details.SubTitle) : QString();
        const QRect rest = r.adjusted(metrics.horizontalAdvance(shown + QLatin1Char(' ')), 0, 0, 0);
        // If the title had to be cut, shown differs from entryText and there is no room for a
        // subtitle.
        if (!subtitle.isEmpty() && shown == entryText && rest.width() > 0) {
            painter->save();
            painter->setPen(option.palette.color(selected ? QPalette::HighlightedText
                                                          : QPalette::PlaceholderText));
            painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(subtitle, Qt::ElideRight, rest.width()));
            painter->restore();
        }
    }
    if (difficulty != Difficulty::Unknown) {
        const QRect r = cell(PlayListColumn::Level);
        DrawDifficultyTag(*painter, r.adjusted(0, 2, 0, -2), difficulty,
                          DifficultyTagText(difficulty, true));
    }
    // Level 0 prints no number, though the difficulty's tag may still stand in the cell.
    if (entry && entry->PlayLevel != 0)
        draw(PlayListColumn::Level, QString::number(entry->PlayLevel), Qt::AlignRight);
    if (played) {
        const BestScore& b = **best;
        const QRect lamp = cell(PlayListColumn::Lamp);
        // A bar of the lamp's colour at the cell's left, then its name.
        painter->fillRect(QRect(lamp.left(), lamp.top() + 2, 4, lamp.height() - 4),
                          LampColour(b.lamp));
        // The text starts 7 pixels in: 4 for the bar and 3 of gap.
        painter->drawText(lamp.adjusted(7, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(LampShortText(b.lamp), Qt::ElideRight,
                                             std::max(0, lamp.width() - 7)));
        draw(PlayListColumn::Ex, QString::number(b.exScore), Qt::AlignRight);
        draw(PlayListColumn::Rate, ShortRateText(b), Qt::AlignRight);
    }
    draw(PlayListColumn::Time, timeText, Qt::AlignRight);
    painter->restore();
}

bool EntryBefore(PlayListColumn column, const ChartSummary& a, const ChartSummary& b,
                 PlayListScores& scores) {
    const auto lampOf = [&](const ChartSummary& e) {
        const auto& best = scores.Of(e.ChartPath);
        // No stored score gives -1 here and in the two lambdas below, so an EX score of 0 still
        // sorts after an entry that has none.
        return best ? static_cast<int>(best->lamp) : -1;
    };
    const auto exOf = [&](const ChartSummary& e) {
        const auto& best = scores.Of(e.ChartPath);
        return best ? best->exScore : -1;
    };
    const auto rateOf = [&](const ChartSummary& e) {
        const auto& best = scores.Of(e.ChartPath);
        // The test for notes also prevents a division by zero. Scores of 900 from 1000 notes and
        // 900 from 1200 compare as 0.9 and 0.75.
        return best && best->totalNotes > 0 ? static_cast<double>(best->exScore) / best->totalNotes
                                            : -1.0;
    };
    switch (column) {
    case PlayListColumn::Entry:
        // The title decides only between entries of the same artist.
        return std::tie(a.Artist, a.Title) < std::tie(b.Artist, b.Title);
    case PlayListColumn::Level:
        return a.PlayLevel < b.PlayLevel;
    case PlayListColumn::Lamp:
        return lampOf(a) < lampOf(b);
    case PlayListColumn::Ex:
        return exOf(a) < exOf(b);
    case PlayListColumn::Rate:
        return rateOf(a) < rateOf(b);
    case PlayListColumn::Time:
        return a.LengthMs < b.LengthMs;
    case PlayListColumn::Count:
        break;
    }
    // Count is no real column; with false both ways, all entries rank as equal.
    return false;
}

} // namespace zeltra
