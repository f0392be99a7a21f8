#!/usr/bin/env python3
"""Writes the language files of the sample simulator folder, desktop/sample-sim/Loadsheet/lng:
English in UTF-8 (plain ASCII) and Russian in the Cyrillic Windows code page, as such files
usually come. Keys: the tags of the main window's controls, the "#" message keys, the texts of
the sample layouts and the program's own messages (300 and up; the English ones are the texts
built into the program, core/messages.cpp)."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "sample-sim", "Loadsheet", "lng")

ENGLISH = {
    "title": "English",
    100: "Equipment", 101: "Fuel", 102: "Tank 1", 103: "Tank 2 L", 104: "Tank 3 L",
    105: "Tank 4", 106: "Front cargo holds", 107: "Middle cargo holds", 108: "Cabin",
    109: "Distance, km", 110: "Flight level, m", 111: "Alternate, km", 112: "Tank 2 R",
    113: "Tank 3 R", 114: "Trip fuel", 115: "Reserve", 116: "Total fuel",
    117: "Calculate fuel", 118: "Seating", 119: "Empty weight, kg",
    120: "Empty CG, % MAC", 123: "Write to aircraft.cfg", 130: "Weights, kg",
    131: "Commercial load, kg", 132: "Centre of gravity, % MAC", 133: "Flight time",
    134: "Limit take-off", 135: "Landing", 136: "Take-off", 137: "Limit",
    138: "Remaining", 139: "Actual", 140: "Zero fuel", 141: "Take-off", 142: "Landing",
    143: "h", 144: "min",
    150: "Row",
    151: "The flight distance must be above 0 and at most 5000 km.",
    152: "The flight level must be between 900 and 11600 m.",
    153: "The alternate distance must be at most 1500 km.",
    154: "The fuel needed exceeds the tank capacity (39750 kg).",
    200: "Vk-730M 164 (two classes)", 201: "Flight crew", 202: "Flight engineer",
    203: "Cabin crew", 204: "Food and water", 205: "Spare wheel",
    206: "Vk-730M 180 (economy)",
    800: "Load and trim sheet",
    300: "Error",
    301: "Warning",
    302: "The settings could not be saved.",
    303: "Please choose another aircraft file.",
    304: "These seat pictures cannot be loaded; the seats are drawn as plain boxes:",
    305: "The layout cannot be used.",
    306: 'The cabin picture "%1" cannot be loaded.',
    307: '"%1" is not a valid centre of gravity: type a decimal number such as 25.5. The centres '
         'of gravity are shown again when it is one.',
    308: "The aircraft file was not written; it stays as it was.",
    309: 'The payload was written to "%1".',
    310: "The load sheet is not available in this version.",
    311: 'The language "%1" cannot be chosen: its title is not a file name.',
    312: "The fuel calculator is not available in this version.",
    313: "Show the load sheet after writing the aircraft file (not available in this version).",
    320: 'The aircraft file "%1" does not exist.',
    321: 'The aircraft file "%1" has no %2 in [WEIGHT_AND_BALANCE]; the load planner needs the '
         "aircraft's empty weight and its centre of gravity.",
    322: 'The empty weight "%2" in "%1" is not a number of pounds above 0.',
    323: 'The empty weight\'s centre of gravity "%2" in "%1" is not a valid position.',
    340: 'Cannot open "%1": %2',
    341: 'Cannot read "%1".',
    342: 'Cannot write "%1": %2',
    343: '"%1" is read-only.',
    344: '"%1" is not a regular file.',
    345: 'Cannot create "%1": %2',
    346: 'Writing "%1" failed: %2',
    347: 'Cannot keep the owner of "%1": %2',
    348: 'Cannot keep the permissions of "%1": %2',
    349: 'Cannot replace "%1": %2',
    350: '"%1" is a symbolic link that leads nowhere.',
    360: 'Layout "%1" cannot be found.',
    361: 'Layout "%1": %2',
    362: "%1: missing.",
    363: "%1: negative count.",
    364: "%1: more than %2 entries.",
    365: '%1: "%2" is not a number.',
    366: "%1: arm out of range.",
    367: '%1: "%2" is not a whole number.',
    368: "%1: %2 is out of range %3..%4.",
    369: "%1: needs a seat count, a class flag and x.",
    370: "%1: %2 seats but %3 positions.",
    371: "%1: capacity out of range.",
    372: "%1: needs name, arm, mass, checked, enabled, type and people.",
    373: "%1: the program needs %2 cargo holds, the layout has %3.",
    374: "%1: the program needs %2 fuel tanks, the layout has %3.",
}

RUSSIAN = {
    "title": "Russian",
    100: "Снаряжение", 101: "Топливо", 102: "Бак 1", 103: "Бак 2 лев.", 104: "Бак 3 лев.",
    105: "Бак 4", 106: "Передние багажники", 107: "Средние багажники", 108: "Салон",
    109: "Дальность, км", 110: "Эшелон, м", 111: "До запасного, км", 112: "Бак 2 прав.",
    113: "Бак 3 прав.", 114: "Расход", 115: "Резерв", 116: "Всего",
    117: "Рассчитать", 118: "Размещение", 119: "Пустой, кг",
    120: "Центровка пустого, % САХ", 123: "Записать в aircraft.cfg", 130: "Массы, кг",
    131: "Коммерческая загрузка, кг", 132: "Центровка, % САХ", 133: "Время полёта",
    134: "Предельная взлётная", 135: "Посадочная", 136: "Взлётная", 137: "Предельная",
    138: "Остаток", 139: "Фактическая", 140: "Без топлива", 141: "Взлётная",
    142: "Посадочная", 143: "ч", 144: "мин",
    150: "Ряд",
    151: "Дальность полёта должна быть больше 0 и не больше 5000 км.",
    152: "Эшелон должен быть от 900 до 11600 м.",
    153: "Расстояние до запасного не больше 1500 км.",
    154: "Потребное топливо больше ёмкости баков (39750 кг).",
    200: "Vk-730M 164 (два класса)", 201: "Лётный экипаж", 202: "Бортинженер",
    203: "Бортпроводники", 204: "Питание и вода", 205: "Запасное колесо",
    206: "Vk-730M 180 (экономический класс)",
    800: "Схема загрузки и сводная загрузочная ведомость",
    300: "Ошибка",
    301: "Предупреждение",
    302: "Настройки не удалось сохранить.",
    303: "Выберите другой файл самолёта.",
    304: "Эти картинки кресел не загружаются; кресла нарисованы простыми прямоугольниками:",
    305: "Эту компоновку нельзя использовать.",
    306: "Картинку салона «%1» не удалось загрузить.",
    307: "«%1» — не центровка: введите десятичное число, например 25.5. Центровки будут "
         "показаны снова, когда число будет верным.",
    308: "Файл самолёта не записан; он остался прежним.",
    309: "Загрузка записана в «%1».",
    310: "Схема загрузки в этой версии недоступна.",
    311: "Язык «%1» нельзя выбрать: его название не годится как имя файла.",
    312: "Расчёт топлива в этой версии недоступен.",
    313: "Показывать схему загрузки после записи файла самолёта (в этой версии недоступно).",
    320: "Файла самолёта «%1» нет.",
    321: "В файле самолёта «%1» нет %2 в [WEIGHT_AND_BALANCE]; планировщику загрузки нужны "
         "масса пустого самолёта и его центровка.",
    322: "Масса пустого самолёта «%2» в «%1» — не число фунтов больше 0.",
    323: "Центровка пустого самолёта «%2» в «%1» — недопустимое положение.",
    340: "Не удаётся открыть «%1»: %2",
    341: "Не удаётся прочитать «%1».",
    342: "Нельзя записать «%1»: %2",
    343: "«%1» — только для чтения.",
    344: "«%1» — не обычный файл.",
    345: "Не удаётся создать «%1»: %2",
    346: "Запись «%1» не удалась: %2",
    347: "Не удаётся сохранить владельца «%1»: %2",
    348: "Не удаётся сохранить права доступа «%1»: %2",
    349: "Не удаётся заменить «%1»: %2",
    350: "«%1» — символьная ссылка, которая никуда не ведёт.",
    360: "Компоновка «%1» не найдена.",
    361: "Компоновка «%1»: %2",
    362: "%1: ключа нет.",
    363: "%1: отрицательное количество.",
    364: "%1: больше %2 записей.",
    365: "%1: «%2» — не число.",
    366: "%1: плечо вне допустимого диапазона.",
    367: "%1: «%2» — не целое число.",
    368: "%1: %2 вне диапазона %3..%4.",
    369: "%1: нужны число кресел, признак класса и x.",
    370: "%1: кресел %2, а положений %3.",
    371: "%1: вместимость вне допустимого диапазона.",
    372: "%1: нужны название, плечо, масса, отметка, доступность, тип и число людей.",
    373: "%1: программе нужно багажников: %2, в компоновке: %3.",
    374: "%1: программе нужно топливных баков: %2, в компоновке: %3.",
}


def write(name, texts, encoding):
    lines = ["[lng]"] + ["%s=%s" % (key, value) for key, value in texts.items()]
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode(encoding))


os.makedirs(OUT, exist_ok=True)
write("English.lng", ENGLISH, "ascii")
write("Russian.lng", RUSSIAN, "cp1251")
