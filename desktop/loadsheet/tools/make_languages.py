#!/usr/bin/env python3
"""Writes the language files data/lng/*.lng: English in UTF-8 (plain ASCII) and Russian in the
Cyrillic Windows code page, as such files usually come. Keys: the tags of the main window's
controls, the "#" message keys and the texts of the sample layouts."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "lng")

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
    800: "Load and trim sheet",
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
    800: "Схема загрузки и сводная загрузочная ведомость",
}


def write(name, texts, encoding):
    lines = ["[lng]"] + ["%s=%s" % (key, value) for key, value in texts.items()]
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode(encoding))


os.makedirs(OUT, exist_ok=True)
write("English.lng", ENGLISH, "ascii")
write("Russian.lng", RUSSIAN, "cp1251")
