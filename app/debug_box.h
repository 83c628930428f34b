#pragma once
// debugBox: the debug box, the program's only log. Each line is appended at the end whatever
// the user has selected, and shows at once, also while a long load keeps the event loop busy.

#include <QPlainTextEdit>

#include <functional>
#include <string>

namespace zeltra {

class DebugBox final : public QPlainTextEdit {
public:
    explicit DebugBox(QWidget* parent = nullptr);

    void AppendLine(const std::string& line);
    void ReplaceText(const std::string& text);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

public:
    std::function<void()> onDoubleClick;
};

} // namespace zeltra
