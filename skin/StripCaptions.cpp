#include "skin/StripCaptions.h"

namespace orbalon {

const StripCaptionTable StripCaptions = {
    "", "Предыдущий", "Выбранный", "Весь альбом", "Отмеченные", "Пауза", "Стоп", "Следующий",
};

const StripCaptionTable StripAltCaptions = {
    "",
    "Предыдущий отсюда",
    "Добавить выбранный",
    "Добавить весь альбом",
    "Добавить отмеченные",
    "Пауза",
    "Плавный стоп",
    "Следующий отсюда",
};

std::string_view StripCaption(int button, bool altHeld) {
    const StripCaptionTable& captions = altHeld ? StripAltCaptions : StripCaptions;
    // Only a fault of the caller's own could name another button: it gets no caption.
    if (button < 0 || static_cast<std::size_t>(button) >= captions.size())
        return {};
    return captions[static_cast<std::size_t>(button)];
}

} // namespace orbalon
