<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru">
<context>
    <name>InfoLines</name>
    <message>
        <source>Скорость цилиндра равна:   </source>
        <extracomment>Begins the speed line; the speed follows right after the three blanks.</extracomment>
        <translatorcomment>Glossary: скорость = speed (the magnitude; the vector is the velocity). Keep the three blanks at the end, as in the source.</translatorcomment>
        <translation>Cylinder speed:   </translation>
    </message>
    <message>
        <source>Ускорение цилиндра равно: </source>
        <extracomment>Begins the acceleration line; the acceleration follows right after the blank.</extracomment>
        <translatorcomment>Glossary: ускорение = acceleration. Keep the one blank at the end, as in the source.</translatorcomment>
        <translation>Cylinder acceleration: </translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Движение цилиндра в идеальной жидкости</source>
        <translatorcomment>Window caption. Glossary: жидкость = fluid, never liquid; идеальная жидкость = ideal fluid (inviscid, incompressible).</translatorcomment>
        <translation>Cylinder moving in an ideal fluid</translation>
    </message>
    <message>
        <source>Движение цилиндра в вязкой жидкости</source>
        <translatorcomment>Window caption. Glossary: вязкая жидкость = viscous fluid.</translatorcomment>
        <translation>Cylinder moving in a viscous fluid</translation>
    </message>
    <message>
        <source>Идеальная жидкость</source>
        <translatorcomment>Menu item and the settings dialog&apos;s title, 27 px serif in 327 px. Glossary: идеальная жидкость = ideal fluid.</translatorcomment>
        <translation>Ideal fluid</translation>
    </message>
    <message>
        <source>Вязкая жидкость</source>
        <translatorcomment>Menu item and the settings dialog&apos;s title. Glossary: вязкая жидкость = viscous fluid.</translatorcomment>
        <translation>Viscous fluid</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translatorcomment>Menu item and the settings dialog&apos;s title. Glossary: параметры = parameters (the sizes and what is shown), настройки = settings.</translatorcomment>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Файл</source>
        <translatorcomment>Menu.</translatorcomment>
        <translation>File</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translatorcomment>Menu item: saves the picture.</translatorcomment>
        <translation>Save</translation>
    </message>
    <message>
        <source>Выход</source>
        <translatorcomment>Menu item: ends the program.</translatorcomment>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translatorcomment>Menu. Glossary: настройки = settings.</translatorcomment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Вид</source>
        <translatorcomment>Menu, after Settings. Glossary: вид = view.</translatorcomment>
        <translation>View</translation>
    </message>
    <message>
        <source>Частицы жидкости</source>
        <translatorcomment>Check item of the View menu, shortcut Ctrl+1. Glossary: частица = particle; жидкость = fluid.</translatorcomment>
        <translation>Fluid particles</translation>
    </message>
    <message>
        <source>Траектории частиц</source>
        <translatorcomment>Check item of the View menu, shortcut Ctrl+2: the paths the particles have run. Glossary: траектория = path.</translatorcomment>
        <translation>Particle paths</translation>
    </message>
    <message>
        <source>Лабораторная система отсчёта</source>
        <translatorcomment>Radio item of the View menu, shortcut Ctrl+3. Glossary: система отсчёта = frame (of reference).</translatorcomment>
        <translation>Laboratory frame</translation>
    </message>
    <message>
        <source>Система отсчёта цилиндра</source>
        <translatorcomment>Radio item of the View menu, shortcut Ctrl+4: the frame moving with the cylinder. Glossary: система отсчёта = frame.</translatorcomment>
        <translation>Cylinder&apos;s frame</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Настройки</source>
        <translatorcomment>The settings dialog&apos;s caption, after 34 blanks that centre it. Glossary: настройки = settings.</translatorcomment>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Настройки цвета</source>
        <translatorcomment>Group box caption, 19 px serif. Glossary: цвет = colour (British spelling throughout).</translatorcomment>
        <translation>Colour settings</translation>
    </message>
    <message>
        <source>Цилиндр</source>
        <translatorcomment>Colour button, 65 px wide. Glossary: цилиндр = cylinder.</translatorcomment>
        <translation>Cylinder</translation>
    </message>
    <message>
        <source>Вектор</source>
        <translatorcomment>Colour button, 65 px wide: the colour of the velocity and acceleration vectors. Glossary: вектор = vector.</translatorcomment>
        <translation>Vector</translation>
    </message>
    <message>
        <source>Линии тока</source>
        <translatorcomment>Colour button, 81 px wide. Glossary: линии тока = streamlines, one word.</translatorcomment>
        <translation>Streamlines</translation>
    </message>
    <message>
        <source>Закраска цилиндра</source>
        <translatorcomment>Check box, 145 px wide. Glossary: закраска = fill.</translatorcomment>
        <translation>Filled cylinder</translation>
    </message>
    <message>
        <source>Оси</source>
        <translatorcomment>Colour button, 81 px wide. Glossary: оси = axes.</translatorcomment>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Остальные настройки</source>
        <translatorcomment>Group box caption, 19 px serif. Glossary: настройки = settings.</translatorcomment>
        <translation>Other settings</translation>
    </message>
    <message>
        <source>Делитель скорости и ускорения:</source>
        <translatorcomment>Label: at most 224 px of 16 px serif before its number field. Glossary: делитель = divisor; скорость = speed; ускорение = acceleration.</translatorcomment>
        <translation>Speed and acceleration divisor:</translation>
    </message>
    <message>
        <source>Число линий тока:</source>
        <translatorcomment>Label: at most 131 px of 16 px serif before its number field, so &quot;Number of streamlines:&quot; does not fit. Glossary: линии тока = streamlines.</translatorcomment>
        <translation>Streamline count:</translation>
    </message>
    <message>
        <source>Радиус:</source>
        <translatorcomment>Label: at most 55 px of 16 px serif before its number field. Glossary: радиус = radius (of the cylinder).</translatorcomment>
        <translation>Radius:</translation>
    </message>
    <message>
        <source>Движение с ускорением</source>
        <translatorcomment>Check box, 177 px wide. Glossary: движение с ускорением = accelerated motion.</translatorcomment>
        <translation>Accelerated motion</translation>
    </message>
    <message>
        <source>Информационная панель</source>
        <translatorcomment>Check box: shows or hides the two lines above the picture. Glossary: информационная панель = information panel.</translatorcomment>
        <translation>Information panel</translation>
    </message>
    <message>
        <source>Координатные оси</source>
        <translatorcomment>Check box. Glossary: координатные оси = coordinate axes.</translatorcomment>
        <translation>Coordinate axes</translation>
    </message>
    <message>
        <source>Подсказки</source>
        <translatorcomment>Check box. Glossary: подсказки = hints.</translatorcomment>
        <translation>Hints</translation>
    </message>
    <message>
        <source>Ширина окна:</source>
        <translatorcomment>Label: at most 103 px of 16 px serif before its number field. The value is the drawing area&apos;s width, so &quot;area&quot;, not &quot;window&quot;. Glossary: окно (here) = the drawing area.</translatorcomment>
        <translation>Area width:</translation>
    </message>
    <message>
        <source>Высота окна:</source>
        <translatorcomment>Label: at most 95 px of 16 px serif before its number field, so &quot;Window height:&quot; does not fit. Glossary: окно (here) = the drawing area.</translatorcomment>
        <translation>Area height:</translation>
    </message>
</context>
</TS>
