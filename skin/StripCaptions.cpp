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
    return (altHeld ? StripAltCaptions : StripCaptions).at(static_cast<std::size_t>(button));
}

} // namespace orbalon
