<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru">
<context>
    <name>HintText</name>
    <message>
        <source>Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова ускорение</source>
        <translation>Click and move the mouse to start the motion; right button: back to the acceleration</translation>
    </message>
    <message>
        <source>Щёлкните и сдвиньте мышь — запустить движение; правая кнопка — снова скорость</source>
        <translation>Click and move the mouse to start the motion; right button: back to the velocity</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — остановить и начать заново; после щелчка мышь перестанет действовать</source>
        <translation>Move the mouse to stop and start again; after a click the mouse no longer acts</translation>
    </message>
    <message>
        <source>Пауза: сдвиньте мышь — начать заново; после щелчка мышь перестанет действовать</source>
        <translation>Paused: move the mouse to start again; after a click the mouse no longer acts</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — цилиндр следует за ней; щелчок — поставить цилиндр</source>
        <translation>Move the mouse: the cylinder follows it; click to place the cylinder</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — вектор скорости; щелчок — закрепить скорость</source>
        <translation>Move the mouse to drag out the velocity; click to fix it</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — вектор ускорения; щелчок — закрепить ускорение; правая кнопка — снова скорость</source>
        <translation>Move the mouse to drag out the acceleration; click to fix it; right button: back to the velocity</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — линии тока; правая кнопка — снова скорость</source>
        <translation>Move the mouse to draw the streamlines; right button: back to the velocity</translation>
    </message>
    <message>
        <source>Щелчок — дальше (в вязкой жидкости линии тока не рисуются); правая кнопка — снова скорость</source>
        <translation>Click to go on (no streamlines in a viscous fluid); right button: back to the velocity</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — линии тока</source>
        <translation>Move the mouse to draw the streamlines</translation>
    </message>
    <message>
        <source>Щелчок — дальше (в вязкой жидкости линии тока не рисуются)</source>
        <translation>Click to go on (no streamlines in a viscous fluid)</translation>
    </message>
    <message>
        <source>Сдвиньте мышь — запустить движение</source>
        <translation>Move the mouse to start the motion</translation>
    </message>
    <message>
        <source>Движение: правая кнопка — пауза; щёлкните и сдвиньте мышь — остановить</source>
        <translation>Moving: right button to pause; click and move the mouse to stop</translation>
    </message>
    <message>
        <source>Пауза: правая кнопка или пробел — продолжить; щёлкните и сдвиньте мышь или Esc — остановить</source>
        <translation>Paused: right button or Space to resume; click and move the mouse, or Esc, to stop</translation>
    </message>
    <message>
        <source>Мышь больше не действует; Esc — остановить движение и начать новый опыт</source>
        <translation>The mouse no longer acts; Esc stops the motion for a new experiment</translation>
    </message>
    <message>
        <source>Мышь больше не действует; Esc — начать новый опыт</source>
        <translation>The mouse no longer acts; Esc starts a new experiment</translation>
    </message>
</context>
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
    <name>MenuHints</name>
    <message>
        <source>Показать частицы жидкости, которые несёт поток</source>
        <translation>Show fluid particles carried by the flow</translation>
    </message>
    <message>
        <source>Показать пути, пройденные частицами</source>
        <translation>Show the paths the particles have travelled</translation>
    </message>
    <message>
        <source>Смотреть из неподвижной системы: цилиндр движется сквозь жидкость</source>
        <translation>View from the still frame: the cylinder moves through the fluid</translation>
    </message>
    <message>
        <source>Смотреть вместе с цилиндром: жидкость обтекает его</source>
        <translation>View along with the cylinder: the fluid streams past it</translation>
    </message>
    <message>
        <source>Сохранить рисунок с информационными строками в файл BMP или PNG</source>
        <translation>Save the picture with the information lines as a BMP or PNG file</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Идеальная жидкость: рисуются линии тока и движение; открывает настройки цвета и остальные</source>
        <translation>Ideal fluid: the streamlines and the motion are drawn; opens the colour and other settings</translation>
    </message>
    <message>
        <source>Вязкая жидкость: рисуются только цилиндр и векторы; открывает настройки цвета и остальные</source>
        <translation>Viscous fluid: only the cylinder and the vectors are drawn; opens the colour and other settings</translation>
    </message>
    <message>
        <source>Информационная панель, координатные оси, подсказки и размер рисунка</source>
        <translation>Information panel, coordinate axes, hints and the size of the drawing area</translation>
    </message>
    <message>
        <source>Копировать рисунок с информационными строками в буфер обмена</source>
        <translatorcomment>Tooltip of File → Copy picture.</translatorcomment>
        <translation>Copy the picture with the information lines to the clipboard</translation>
    </message>
    <message>
        <source>Записывать показанное в анимированный GIF; снова — остановить запись и сохранить её</source>
        <translatorcomment>Tooltip of File → Record animation.</translatorcomment>
        <translation>Record what is shown as an animated GIF; again — stop recording and save it</translation>
    </message>
</context>
<context>
    <name>PressureView</name>
    <message>
        <source>p − p∞ на поверхности цилиндра</source>
        <translatorcomment>Title of the plot of the pressure on the surface against the angle θ.</translatorcomment>
        <translation>p − p∞ on the cylinder&apos;s surface</translation>
    </message>
    <message>
        <source>серая: без ускорения, ½ρW²(1 − 4 sin²θ)</source>
        <translatorcomment>Names the plot&apos;s grey curve, the steady part of the pressure; the black one is the whole.</translatorcomment>
        <translation>grey: without acceleration, ½ρW²(1 − 4 sin²θ)</translation>
    </message>
    <message>
        <source>F = 0 — парадокс Даламбера</source>
        <translatorcomment>At constant velocity the ideal fluid exerts no force on the cylinder.</translatorcomment>
        <translation>F = 0 — d&apos;Alembert&apos;s paradox</translation>
    </message>
    <message>
        <source>стрелка: 1 px = </source>
        <translatorcomment>The force arrow&apos;s scale; the force per pixel of the arrow follows right after the blank.</translatorcomment>
        <translation>arrow: 1 px = </translation>
    </message>
</context>
<context>
    <name>app::HelpWindow</name>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Мышь над рисунком</source>
        <translation>The mouse over the drawing area</translation>
    </message>
    <message>
        <source>1. Сдвиньте мышь — цилиндр следует за ней; щелчок ставит его.
2. Сдвиньте мышь — вектор скорости; щелчок закрепляет его.
3. С «Движением с ускорением» так же задаётся ускорение.
4. Сдвиньте мышь — линии тока; щёлкните и сдвиньте мышь — начнётся движение.
5. Правая кнопка — пауза и продолжение; щёлкните и сдвиньте мышь — остановка и новый опыт.
Пока задаются векторы, правая кнопка возвращает на шаг назад.
Флажок «Подсказки» (Настройки → Параметры) показывает под рисунком, что сделает мышь.</source>
        <translation>1. Move the mouse: the cylinder follows it; a click places it.
2. Move the mouse: the velocity vector; a click fixes it.
3. With “Accelerated motion” the acceleration is set the same way.
4. Move the mouse: the streamlines; click and move the mouse: the motion starts.
5. Right button: pause and resume; click and move the mouse: stop and a new experiment.
While the vectors are being set, the right button goes one step back.
The “Hints” check box (Settings → Parameters) shows below the picture what the mouse will do.</translation>
    </message>
    <message>
        <source>Клавиши</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>Параметры командной строки</source>
        <translation>Command-line options</translation>
    </message>
    <message>
        <source>--lang=en — английский интерфейс, --lang=ru — русский
--scale=fit — самый крупный размер, при котором окно помещается на экране (для проектора)
--scale=F — всё в F раз крупнее (F от 1 до 4)
--projector — для проектора: --scale=fit и чёрный текст на белом в панели сверху
--tick-ms=MS — такт анимации в миллисекундах (обычно 15.625)
--help — все параметры, --version — версия программы</source>
        <translation>--lang=en — English interface, --lang=ru — Russian
--scale=fit — the largest size at which the window fits the screen (for a projector)
--scale=F — everything F times as large (F from 1 to 4)
--projector — for a projector: --scale=fit and black text on white in the panel above
--tick-ms=MS — the animation&apos;s clock tick in milliseconds (15.625 by default)
--help — every option, --version — the program&apos;s version</translation>
    </message>
    <message>
        <source>Ctrl+S — сохранить рисунок
Ctrl+C — копировать рисунок в буфер обмена
Ctrl+R — записать анимацию; снова — остановить и сохранить в GIF
Ctrl+Q — выход
Пробел — пауза и продолжение движения
Esc — новый опыт: движение остановлено, цилиндр снова ставится мышью
Ctrl+1 — Частицы жидкости
Ctrl+2 — Траектории частиц
Ctrl+3 — Лабораторная система отсчёта
Ctrl+4 — Система отсчёта цилиндра
Ctrl+5 — Давление
Ctrl+6 — Сила
Alt — буквы для выбора пунктов меню
F1 — эта справка, Esc — закрыть её</source>
        <translation>Ctrl+S — save the picture
Ctrl+C — copy the picture to the clipboard
Ctrl+R — record an animation; again — stop and save it as a GIF
Ctrl+Q — exit
Space — pause and resume the motion
Esc — a new experiment: the motion stops, the mouse places the cylinder again
Ctrl+1 — Fluid particles
Ctrl+2 — Particle paths
Ctrl+3 — Laboratory frame
Ctrl+4 — Cylinder&apos;s frame
Ctrl+5 — Pressure
Ctrl+6 — Force
Alt — the letters that choose menu items
F1 — this help, Esc — close it</translation>
    </message>
</context>
<context>
    <name>app::TForm1</name>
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
    <message>
        <source>Давление</source>
        <translatorcomment>Check item of the View menu, shortcut Ctrl+5: the fluid coloured by its pressure.</translatorcomment>
        <translation>Pressure</translation>
    </message>
    <message>
        <source>Сила</source>
        <translatorcomment>Check item of the View menu, shortcut Ctrl+6: the force of the fluid on the cylinder.</translatorcomment>
        <translation>Force</translation>
    </message>
    <message>
        <source>Копировать рисунок</source>
        <translatorcomment>Item of the File menu, key Ctrl+C: the picture as Save writes it, onto the clipboard.</translatorcomment>
        <translation>Copy picture</translation>
    </message>
    <message>
        <source>Записать анимацию…</source>
        <translatorcomment>Item of the File menu, key Ctrl+R: starts recording; chosen again, stops and opens the save dialog for a GIF.</translatorcomment>
        <translation>Record animation…</translation>
    </message>
    <message>
        <source> — запись</source>
        <translatorcomment>Added to the window&apos;s caption while a recording runs; keep the leading blank and dash.</translatorcomment>
        <translation> — recording</translation>
    </message>
</context>
<context>
    <name>settings::TForm2</name>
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
    <message>
        <source>Радиус цилиндра в пикселях; действует со следующей установки цилиндра</source>
        <translation>Cylinder radius in pixels; applies from the next placing of the cylinder</translation>
    </message>
    <message>
        <source>Число линий тока в семействе вокруг цилиндра</source>
        <translation>Number of streamlines in the family around the cylinder</translation>
    </message>
    <message>
        <source>Скорость и ускорение — длина вектора в пикселях, делённая на это число (не меньше 5)</source>
        <translation>Speed and acceleration are the vector&apos;s length in pixels divided by this number (at least 5)</translation>
    </message>
    <message>
        <source>Множитель размера линий тока: чем больше, тем шире семейство вокруг цилиндра (целое число)</source>
        <translation>Size factor of the streamlines: the larger, the wider the family around the cylinder (a whole number)</translation>
    </message>
    <message>
        <source>Ширина рисунка на экране в пикселях; сам рисунок остаётся 810 × 570</source>
        <translation>Width of the drawing area on the screen in pixels; the picture itself stays 810 × 570</translation>
    </message>
    <message>
        <source>Высота рисунка на экране в пикселях; сам рисунок остаётся 810 × 570</source>
        <translation>Height of the drawing area on the screen in pixels; the picture itself stays 810 × 570</translation>
    </message>
    <message>
        <source>Задавать после скорости ещё и ускорение цилиндра</source>
        <translation>Drag out the cylinder&apos;s acceleration after its velocity</translation>
    </message>
    <message>
        <source>Закрашивать цилиндр его цветом</source>
        <translation>Fill the cylinder with its colour</translation>
    </message>
    <message>
        <source>Рисовать координатные оси через точку, где поставлен цилиндр</source>
        <translation>Draw the coordinate axes through the point where the cylinder was placed</translation>
    </message>
    <message>
        <source>Показывать над рисунком строки скорости и ускорения</source>
        <translation>Show the speed and acceleration lines above the drawing area</translation>
    </message>
    <message>
        <source>Выбрать цвет цилиндра</source>
        <translation>Choose the cylinder&apos;s colour</translation>
    </message>
    <message>
        <source>Выбрать цвет векторов скорости и ускорения</source>
        <translation>Choose the colour of the velocity and acceleration vectors</translation>
    </message>
    <message>
        <source>Выбрать цвет линий тока</source>
        <translation>Choose the colour of the streamlines</translation>
    </message>
    <message>
        <source>Выбрать цвет координатных осей</source>
        <translation>Choose the colour of the coordinate axes</translation>
    </message>
    <message>
        <source>Показывать подсказки: что сделают мышь и клавиши, и эти пояснения</source>
        <translation>Show hints: what the mouse and the keys will do, and these explanations</translation>
    </message>
    <message>
        <source>Принять настройки и закрыть окно</source>
        <translation>Accept the settings and close the window</translation>
    </message>
</context>
</TS>
