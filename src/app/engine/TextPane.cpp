/*
 * Packs the lines' UTF-8 into reserved blocks and records block, start and size for each line,
 * from which Line() decodes it.
 */
#include "app/engine/TextPane.h"

namespace tallora {

namespace {
constexpr std::size_t kBlock = 64 * 1024;
}

QString MemoryPane::Line(int index) const
{
    const Place& place = lines_.at(std::size_t(index));
    return QString::fromUtf8(blocks_[place.block].data() + place.start, place.size);
}

void MemoryPane::AppendLine(const QString& line)
{
    const QByteArray utf8 = line.toUtf8();
    const std::size_t size = std::size_t(utf8.size());
    // A line stays within one block: one of 100,000 bytes opens a new block, reserved at that size
    // instead of kBlock.
    if (blocks_.empty() || blocks_.back().size() + size > blocks_.back().capacity()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlock, size));
    }
    std::string& block = blocks_.back();
    // Recorded before the append, while the block's size is still the new line's start.
    lines_.push_back(Place{quint32(blocks_.size() - 1), quint32(block.size()), quint32(size)});
    block.append(utf8.constData(), size);
    ++revision_;
}

void MemoryPane::SetLines(const QStringList& lines)
{
    blocks_.clear();
    lines_.clear();
    for (const QString& line : lines)
        AppendLine(line);
}

QStringList MemoryPane::Lines() const
{
    QStringList lines;
    lines.reserve(LineCount());
    for (int i = 0; i < LineCount(); ++i)
        lines << Line(i);
    return lines;
}

} // namespace tallora
