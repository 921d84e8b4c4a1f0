<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>AtomicFile</name>
    <message>
        <source>it is a symbolic link in a folder others can write to, which is not followed</source>
        <translation>es un enlace simbólico en una carpeta en la que otros pueden escribir, y no se sigue</translation>
    </message>
    <message>
        <source>it is a symbolic link, which is not followed</source>
        <translation>es un enlace simbólico, y no se sigue</translation>
    </message>
    <message>
        <source>a folder of that name is there</source>
        <translation>hay una carpeta con ese nombre</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>no es un archivo</translation>
    </message>
    <message>
        <source>the file is read-only</source>
        <translation>el archivo es de solo lectura</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>la carpeta %1 no existe</translation>
    </message>
    <message>
        <source>another program is changing it; try again in a moment</source>
        <translation>otro programa lo está modificando; vuelva a intentarlo en un momento</translation>
    </message>
    <message>
        <source>its lock file %1 cannot be made in that folder</source>
        <translation>no se puede crear su archivo de bloqueo %1 en esa carpeta</translation>
    </message>
    <message>
        <source>its lock file %1 cannot be made</source>
        <translation>no se puede crear su archivo de bloqueo %1</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>no se puede escribir</translation>
    </message>
</context>
<context>
    <name>Barcode</name>
    <message>
        <source>No barcode to make</source>
        <translation>No hay código de barras que generar</translation>
    </message>
    <message>
        <source>The %1 barcode of &quot;%2&quot; could not be made: %3</source>
        <translation>No se pudo generar el código de barras %1 de «%2»: %3</translation>
    </message>
    <message>
        <source>%1 mm across and down</source>
        <translation>%1 mm de ancho y de alto</translation>
    </message>
    <message>
        <source>%1 mm across and 5 mm down</source>
        <translation>%1 mm de ancho y 5 mm de alto</translation>
    </message>
    <message>
        <source>a %1 barcode of %2 needs %3 beside or below the text, and the label has %4 x %5 mm beside it and %6 x %7 mm below it</source>
        <translation>un código de barras %1 de %2 necesita %3 al lado o debajo del texto, y la etiqueta tiene %4 x %5 mm al lado y %6 x %7 mm debajo</translation>
    </message>
</context>
<context>
    <name>CalibrationSheet</name>
    <message>
        <source>Calibration sheet: %1.  Print on plain paper, lay it on a sheet of labels and hold both to the light. If the crosses land 1 mm right of the labels&apos; centres, move the labels by -1 mm across; 1 mm low, by -1 mm down.  Now: %2 mm across, %3 mm down, scale %4 × %5.</source>
        <translation>Hoja de calibración: %1.  Imprímala en papel normal, colóquela sobre una hoja de etiquetas y mire ambas a contraluz. Si las cruces caen 1 mm a la derecha del centro de las etiquetas, mueva las etiquetas -1 mm en horizontal; si caen 1 mm abajo, -1 mm en vertical.  Ahora: %2 mm en horizontal, %3 mm en vertical, escala %4 × %5.</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>Calibration sheet</source>
        <translation>Hoja de calibración</translation>
    </message>
    <message>
        <source>the sheet could not be drawn</source>
        <translation>no se pudo dibujar la hoja</translation>
    </message>
</context>
<context>
    <name>DemoHost</name>
    <message>
        <source>Corvane - Labels</source>
        <translation>Corvane - Etiquetas</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Salir</translation>
    </message>
    <message>
        <source>&amp;Debug</source>
        <translation>&amp;Depuración</translation>
    </message>
    <message>
        <source>Write traces to the &amp;log file</source>
        <translation>Escribir las trazas en el archivo de &amp;registro</translation>
    </message>
    <message>
        <source>Show traces in &amp;boxes</source>
        <translation>Mostrar las trazas en &amp;cuadros</translation>
    </message>
    <message>
        <source>Choose log &amp;file...</source>
        <translation>Elegir el archivo de re&amp;gistro...</translation>
    </message>
    <message>
        <source>Debug log file</source>
        <translation>Archivo de registro de depuración</translation>
    </message>
    <message>
        <source>Log files (*.log *.txt);;All files (*)</source>
        <translation>Archivos de registro (*.log *.txt);;Todos los archivos (*)</translation>
    </message>
</context>
<context>
    <name>DrawingThread</name>
    <message>
        <source>an unknown error</source>
        <translation>un error desconocido</translation>
    </message>
</context>
<context>
    <name>FieldGuide</name>
    <message>
        <source>Patient</source>
        <translation>Paciente</translation>
    </message>
    <message>
        <source>A line break (carriers and referral sources); nothing on patient labels</source>
        <translation>Un salto de línea (aseguradoras y fuentes de referencia); nada en las etiquetas de pacientes</translation>
    </message>
    <message>
        <source>Today&apos;s date</source>
        <translation>La fecha de hoy</translation>
    </message>
    <message>
        <source>The time the labels are made</source>
        <translation>La hora en que se hacen las etiquetas</translation>
    </message>
    <message>
        <source>The patient&apos;s account number</source>
        <translation>El número de cuenta del paciente</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Middle initial</source>
        <translation>Inicial del segundo nombre</translation>
    </message>
    <message>
        <source>Title (Mr., Mrs., Dr.)</source>
        <translation>Tratamiento (Sr., Sra., Dr.)</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Apellido</translation>
    </message>
    <message>
        <source>Street address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Second address line</source>
        <translation>Segunda línea de la dirección</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>ZIP code</source>
        <translation>Código postal</translation>
    </message>
    <message>
        <source>Home phone</source>
        <translation>Teléfono de casa</translation>
    </message>
    <message>
        <source>Work phone</source>
        <translation>Teléfono del trabajo</translation>
    </message>
    <message>
        <source>Work phone extension</source>
        <translation>Extensión del teléfono del trabajo</translation>
    </message>
    <message>
        <source>Whether the account is billed automatically</source>
        <translation>Si la cuenta se factura automáticamente</translation>
    </message>
    <message>
        <source>Date of birth</source>
        <translation>Fecha de nacimiento</translation>
    </message>
    <message>
        <source>Age in whole years</source>
        <translation>Edad en años cumplidos</translation>
    </message>
    <message>
        <source>Social Security number</source>
        <translation>Número de Seguro Social</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Sexo</translation>
    </message>
    <message>
        <source>Marital status</source>
        <translation>Estado civil</translation>
    </message>
    <message>
        <source>Student status</source>
        <translation>Condición de estudiante</translation>
    </message>
    <message>
        <source>Account status</source>
        <translation>Estado de la cuenta</translation>
    </message>
    <message>
        <source>First diagnosis code of the latest charge</source>
        <translation>Primer código de diagnóstico del último cargo</translation>
    </message>
    <message>
        <source>Second diagnosis code of the latest charge</source>
        <translation>Segundo código de diagnóstico del último cargo</translation>
    </message>
    <message>
        <source>Third diagnosis code of the latest charge</source>
        <translation>Tercer código de diagnóstico del último cargo</translation>
    </message>
    <message>
        <source>Fourth diagnosis code of the latest charge</source>
        <translation>Cuarto código de diagnóstico del último cargo</translation>
    </message>
    <message>
        <source>Date of the last charge</source>
        <translation>Fecha del último cargo</translation>
    </message>
    <message>
        <source>Date of the last payment</source>
        <translation>Fecha del último pago</translation>
    </message>
    <message>
        <source>Date of the last bill</source>
        <translation>Fecha de la última factura</translation>
    </message>
    <message>
        <source>Spouse&apos;s name</source>
        <translation>Nombre del cónyuge</translation>
    </message>
    <message>
        <source>Recall date</source>
        <translation>Fecha de la cita de control</translation>
    </message>
    <message>
        <source>Amount of the last payment</source>
        <translation>Importe del último pago</translation>
    </message>
    <message>
        <source>Who made the last payment</source>
        <translation>Quién hizo el último pago</translation>
    </message>
    <message>
        <source>The account&apos;s note</source>
        <translation>La nota de la cuenta</translation>
    </message>
    <message>
        <source>Insurance 1</source>
        <translation>Seguro 1</translation>
    </message>
    <message>
        <source>Primary insurance: copay</source>
        <translation>Seguro principal: copago</translation>
    </message>
    <message>
        <source>Insurance 2</source>
        <translation>Seguro 2</translation>
    </message>
    <message>
        <source>Secondary insurance: copay</source>
        <translation>Seguro secundario: copago</translation>
    </message>
    <message>
        <source>Primary insurance: percentage covered</source>
        <translation>Seguro principal: porcentaje cubierto</translation>
    </message>
    <message>
        <source>Secondary insurance: percentage covered</source>
        <translation>Seguro secundario: porcentaje cubierto</translation>
    </message>
    <message>
        <source>Primary insurance: deductible</source>
        <translation>Seguro principal: deducible</translation>
    </message>
    <message>
        <source>Secondary insurance: deductible</source>
        <translation>Seguro secundario: deducible</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s mnemonic</source>
        <translation>Seguro principal: abreviatura de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s name</source>
        <translation>Seguro principal: nombre de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: assignment of benefits</source>
        <translation>Seguro principal: cesión de beneficios</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s number</source>
        <translation>Seguro principal: número de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: patient&apos;s member ID</source>
        <translation>Seguro principal: número de afiliado del paciente</translation>
    </message>
    <message>
        <source>Primary insurance: group number</source>
        <translation>Seguro principal: número de grupo</translation>
    </message>
    <message>
        <source>Secondary insurance: group number</source>
        <translation>Seguro secundario: número de grupo</translation>
    </message>
    <message>
        <source>Primary insurance: effective date</source>
        <translation>Seguro principal: fecha de vigencia</translation>
    </message>
    <message>
        <source>Secondary insurance: effective date</source>
        <translation>Seguro secundario: fecha de vigencia</translation>
    </message>
    <message>
        <source>Primary insurance: termination date</source>
        <translation>Seguro principal: fecha de terminación</translation>
    </message>
    <message>
        <source>Secondary insurance: termination date</source>
        <translation>Seguro secundario: fecha de terminación</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s address</source>
        <translation>Seguro principal: dirección de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s second address line</source>
        <translation>Seguro principal: segunda línea de la dirección de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s city</source>
        <translation>Seguro principal: ciudad de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s state</source>
        <translation>Seguro principal: estado de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s ZIP code</source>
        <translation>Seguro principal: código postal de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s contact</source>
        <translation>Seguro principal: contacto de la aseguradora</translation>
    </message>
    <message>
        <source>Primary insurance: insurance type</source>
        <translation>Seguro principal: tipo de seguro</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s mnemonic</source>
        <translation>Seguro secundario: abreviatura de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s name</source>
        <translation>Seguro secundario: nombre de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: assignment of benefits</source>
        <translation>Seguro secundario: cesión de beneficios</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s number</source>
        <translation>Seguro secundario: número de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: patient&apos;s member ID</source>
        <translation>Seguro secundario: número de afiliado del paciente</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s address</source>
        <translation>Seguro secundario: dirección de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s second address line</source>
        <translation>Seguro secundario: segunda línea de la dirección de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s city</source>
        <translation>Seguro secundario: ciudad de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s state</source>
        <translation>Seguro secundario: estado de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s ZIP code</source>
        <translation>Seguro secundario: código postal de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s contact</source>
        <translation>Seguro secundario: contacto de la aseguradora</translation>
    </message>
    <message>
        <source>Secondary insurance: insurance type</source>
        <translation>Seguro secundario: tipo de seguro</translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s code</source>
        <translation>Código del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s first name</source>
        <translation>Nombre del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s middle initial</source>
        <translation>Inicial del segundo nombre del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s title</source>
        <translation>Tratamiento del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s last name</source>
        <translation>Apellido del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s credentials</source>
        <translation>Títulos del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s group</source>
        <translation>Grupo del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s address</source>
        <translation>Dirección del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s second address line</source>
        <translation>Segunda línea de la dirección del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s city</source>
        <translation>Ciudad del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s state</source>
        <translation>Estado del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s ZIP code</source>
        <translation>Código postal del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s phone</source>
        <translation>Teléfono del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s tax ID</source>
        <translation>Identificación fiscal del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s license number</source>
        <translation>Número de licencia del médico</translation>
    </message>
    <message>
        <source>Doctor&apos;s UPIN</source>
        <translation>UPIN del médico</translation>
    </message>
    <message>
        <source>Balances</source>
        <translation>Saldos</translation>
    </message>
    <message>
        <source>Balance 0 to 30 days old</source>
        <translation>Saldo de 0 a 30 días</translation>
    </message>
    <message>
        <source>Balance 31 to 60 days old</source>
        <translation>Saldo de 31 a 60 días</translation>
    </message>
    <message>
        <source>Balance 61 to 90 days old</source>
        <translation>Saldo de 61 a 90 días</translation>
    </message>
    <message>
        <source>Balance 91 to 120 days old</source>
        <translation>Saldo de 91 a 120 días</translation>
    </message>
    <message>
        <source>Balance over 120 days old</source>
        <translation>Saldo de más de 120 días</translation>
    </message>
    <message>
        <source>Payments not yet applied</source>
        <translation>Pagos aún no aplicados</translation>
    </message>
    <message>
        <source>Total balance</source>
        <translation>Saldo total</translation>
    </message>
    <message>
        <source>Balance due from the primary carrier</source>
        <translation>Saldo a cargo de la aseguradora principal</translation>
    </message>
    <message>
        <source>Primary insurance: carrier&apos;s phone</source>
        <translation>Seguro principal: teléfono de la aseguradora</translation>
    </message>
    <message>
        <source>Balance due from the secondary carrier</source>
        <translation>Saldo a cargo de la aseguradora secundaria</translation>
    </message>
    <message>
        <source>Secondary insurance: carrier&apos;s phone</source>
        <translation>Seguro secundario: teléfono de la aseguradora</translation>
    </message>
    <message>
        <source>Balance due from the patient</source>
        <translation>Saldo a cargo del paciente</translation>
    </message>
    <message>
        <source>Balance due from others</source>
        <translation>Saldo a cargo de otros</translation>
    </message>
    <message>
        <source>Total charges</source>
        <translation>Total de cargos</translation>
    </message>
    <message>
        <source>Total payments</source>
        <translation>Total de pagos</translation>
    </message>
    <message>
        <source>Bill to</source>
        <translation>Facturar a</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s first name</source>
        <translation>Nombre de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s middle initial</source>
        <translation>Inicial del segundo nombre de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s title</source>
        <translation>Tratamiento de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s last name</source>
        <translation>Apellido de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s address</source>
        <translation>Dirección de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s second address line</source>
        <translation>Segunda línea de la dirección de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s city</source>
        <translation>Ciudad de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s state</source>
        <translation>Estado de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s ZIP code</source>
        <translation>Código postal de la persona facturada</translation>
    </message>
    <message>
        <source>Bill-to party&apos;s name as the patient&apos;s</source>
        <translation>Nombre de la persona facturada como el del paciente</translation>
    </message>
    <message>
        <source>Referral</source>
        <translation>Referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s first name</source>
        <translation>Nombre de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s middle initial</source>
        <translation>Inicial del segundo nombre de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s last name</source>
        <translation>Apellido de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s address</source>
        <translation>Dirección de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s city</source>
        <translation>Ciudad de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s state</source>
        <translation>Estado de la fuente de referencia</translation>
    </message>
    <message>
        <source>Referral source&apos;s ZIP code</source>
        <translation>Código postal de la fuente de referencia</translation>
    </message>
    <message>
        <source>Appointments</source>
        <translation>Citas</translation>
    </message>
    <message>
        <source>Next appointment</source>
        <translation>Próxima cita</translation>
    </message>
    <message>
        <source>Second appointment to come</source>
        <translation>Segunda cita próxima</translation>
    </message>
    <message>
        <source>Third appointment to come</source>
        <translation>Tercera cita próxima</translation>
    </message>
    <message>
        <source>Fourth appointment to come</source>
        <translation>Cuarta cita próxima</translation>
    </message>
    <message>
        <source>Appointment start</source>
        <translation>Inicio de la cita</translation>
    </message>
    <message>
        <source>Appointment end</source>
        <translation>Fin de la cita</translation>
    </message>
    <message>
        <source>Appointment status</source>
        <translation>Estado de la cita</translation>
    </message>
    <message>
        <source>Appointment procedure</source>
        <translation>Procedimiento de la cita</translation>
    </message>
    <message>
        <source>Appointment description</source>
        <translation>Descripción de la cita</translation>
    </message>
    <message>
        <source>Appointment provider</source>
        <translation>Proveedor de la cita</translation>
    </message>
    <message>
        <source>Appointment start time</source>
        <translation>Hora de inicio de la cita</translation>
    </message>
    <message>
        <source>Appointment start date</source>
        <translation>Fecha de inicio de la cita</translation>
    </message>
    <message>
        <source>Appointment start date, written out</source>
        <translation>Fecha de inicio de la cita, escrita con letras</translation>
    </message>
    <message>
        <source>Appointment end time</source>
        <translation>Hora de fin de la cita</translation>
    </message>
    <message>
        <source>Appointment end date</source>
        <translation>Fecha de fin de la cita</translation>
    </message>
    <message>
        <source>Appointment end date, written out</source>
        <translation>Fecha de fin de la cita, escrita con letras</translation>
    </message>
    <message>
        <source>Charges not yet posted</source>
        <translation>Cargos aún no registrados</translation>
    </message>
    <message>
        <source>Payments not yet posted</source>
        <translation>Pagos aún no registrados</translation>
    </message>
    <message>
        <source>Credits not yet posted</source>
        <translation>Créditos aún no registrados</translation>
    </message>
    <message>
        <source>Debits not yet posted</source>
        <translation>Débitos aún no registrados</translation>
    </message>
    <message>
        <source>Barcode</source>
        <translation>Código de barras</translation>
    </message>
    <message>
        <source>The account number as a barcode</source>
        <translation>El número de cuenta como código de barras</translation>
    </message>
</context>
<context>
    <name>FileRead</name>
    <message>
        <source>a folder</source>
        <translation>una carpeta</translation>
    </message>
    <message>
        <source>a pipe</source>
        <translation>una tubería</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>un dispositivo</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>un socket</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>no un archivo normal</translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation>es %1, no un archivo</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes, far more than such a file holds</source>
        <translation>ocupa más de %1 bytes, mucho más de lo que contiene un archivo así</translation>
    </message>
</context>
<context>
    <name>GridColumn</name>
    <message>
        <source>Account</source>
        <translation>Cuenta</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Dirección</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Cumpleaños</translation>
    </message>
    <message>
        <source>Carrier #</source>
        <translation>N.º aseg.</translation>
    </message>
    <message>
        <source>Carrier</source>
        <translation>Aseguradora</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Contact</source>
        <translation>Contacto</translation>
    </message>
    <message>
        <source>Doctor</source>
        <translation>Médico</translation>
    </message>
    <message>
        <source>First Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Home Phone</source>
        <translation>Teléfono de casa</translation>
    </message>
    <message>
        <source>Last Name</source>
        <translation>Apellido</translation>
    </message>
    <message>
        <source>MI</source>
        <translation>In.</translation>
    </message>
    <message>
        <source>Mnemonic</source>
        <translation>Abreviatura</translation>
    </message>
    <message>
        <source>Next Recall</source>
        <translation>Próximo control</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>Ref #</source>
        <translation>N.º ref.</translation>
    </message>
    <message>
        <source>SSN</source>
        <translation>N.º SS</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tratamiento</translation>
    </message>
    <message>
        <source>Work Phone</source>
        <translation>Teléfono del trabajo</translation>
    </message>
    <message>
        <source>ZIP</source>
        <translation>C.P.</translation>
    </message>
    <message>
        <source>Zip</source>
        <translation>C.P.</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Control</translation>
    </message>
</context>
<context>
    <name>GridDialogs</name>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Show Fields</source>
        <translation>Mostrar campos</translation>
    </message>
    <message>
        <source>Available fields</source>
        <translation>Campos disponibles</translation>
    </message>
    <message>
        <source>Fields shown, in order</source>
        <translation>Campos mostrados, en orden</translation>
    </message>
    <message>
        <source>Available fields:</source>
        <translation>Campos disponibles:</translation>
    </message>
    <message>
        <source>Show these fields in this order:</source>
        <translation>Mostrar estos campos en este orden:</translation>
    </message>
    <message>
        <source>Add -&gt;</source>
        <translation>Agregar -&gt;</translation>
    </message>
    <message>
        <source>&lt;- Remove</source>
        <translation>&lt;- Quitar</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Subir</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Bajar</translation>
    </message>
    <message>
        <source>Group By</source>
        <translation>Agrupar por</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordenar</translation>
    </message>
    <message>
        <source>Group Items by</source>
        <translation>Agrupar elementos por</translation>
    </message>
    <message>
        <source>Sort Items by</source>
        <translation>Ordenar elementos por</translation>
    </message>
    <message>
        <source>Then by</source>
        <translation>Luego por</translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation>Ascendente</translation>
    </message>
    <message>
        <source>Descending</source>
        <translation>Descendente</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Borrar todo</translation>
    </message>
    <message>
        <source>Expand/Collapse:</source>
        <translation>Expandir/contraer:</translation>
    </message>
    <message>
        <source>All Expanded</source>
        <translation>Todo expandido</translation>
    </message>
    <message>
        <source>All Collapsed</source>
        <translation>Todo contraído</translation>
    </message>
    <message>
        <source>(None)</source>
        <translation>(Ninguno)</translation>
    </message>
    <message>
        <source>%1 pt. %2</source>
        <translation>%1 pt. %2</translation>
    </message>
    <message>
        <source>Format Table View</source>
        <translation>Formato de la vista de tabla</translation>
    </message>
    <message>
        <source>Control Parameters:</source>
        <translation>Parámetros del control:</translation>
    </message>
    <message>
        <source>Show Group By Box</source>
        <translation>Mostrar el cuadro Agrupar por</translation>
    </message>
    <message>
        <source>Show Record Navigator</source>
        <translation>Mostrar el navegador de registros</translation>
    </message>
    <message>
        <source>Allow Row Sizing</source>
        <translation>Permitir cambiar el alto de las filas</translation>
    </message>
    <message>
        <source>Resize Rows</source>
        <translation>Ajustar filas</translation>
    </message>
    <message>
        <source>Cell Area</source>
        <translation>Área de celdas</translation>
    </message>
    <message>
        <source>Header</source>
        <translation>Encabezado</translation>
    </message>
    <message>
        <source>Info Text</source>
        <translation>Texto informativo</translation>
    </message>
    <message>
        <source>Group Rows</source>
        <translation>Filas de grupo</translation>
    </message>
    <message>
        <source>Grid Lines</source>
        <translation>Líneas de cuadrícula</translation>
    </message>
    <message>
        <source>Mask</source>
        <translation>Máscara</translation>
    </message>
    <message>
        <source>Even Rows</source>
        <translation>Filas pares</translation>
    </message>
    <message>
        <source>Odd Rows</source>
        <translation>Filas impares</translation>
    </message>
    <message>
        <source>Non-Cell Area</source>
        <translation>Área fuera de las celdas</translation>
    </message>
    <message>
        <source>Foreground Color</source>
        <translation>Color de primer plano</translation>
    </message>
    <message>
        <source>Background Color</source>
        <translation>Color de fondo</translation>
    </message>
    <message>
        <source>Use Alternating Row Colors</source>
        <translation>Alternar colores de fila</translation>
    </message>
    <message>
        <source>Defaults</source>
        <translation>Predeterminados</translation>
    </message>
    <message>
        <source>Grid line style:</source>
        <translation>Estilo de las líneas:</translation>
    </message>
    <message>
        <source>Grid lines</source>
        <translation>Con líneas de cuadrícula</translation>
    </message>
    <message>
        <source>No grid lines</source>
        <translation>Sin líneas de cuadrícula</translation>
    </message>
    <message>
        <source>Shade group headings</source>
        <translation>Sombrear los encabezados de grupo</translation>
    </message>
    <message>
        <source>Column headings</source>
        <translation>Encabezados de columna</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Filas</translation>
    </message>
    <message>
        <source>Font...</source>
        <translation>Fuente...</translation>
    </message>
    <message>
        <source>Show &quot;new item&quot; row</source>
        <translation>Mostrar la fila «nuevo elemento»</translation>
    </message>
    <message>
        <source>Allow in-cell editing</source>
        <translation>Permitir editar en la celda</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Colores</translation>
    </message>
</context>
<context>
    <name>GridSlots</name>
    <message>
        <source>Ending month must be on or after Beginning month!</source>
        <translation>¡El mes final debe ser igual o posterior al mes inicial!</translation>
    </message>
    <message>
        <source>The patients could not be read: %1</source>
        <translation>No se pudieron leer los pacientes: %1</translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) have a birthday in %1, born from %2 to %3</source>
        <translation>
            <numerusform>%n paciente cumple años en %1, nacido entre %2 y %3</numerusform>
            <numerusform>%n pacientes cumplen años en %1, nacidos entre %2 y %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) have a birthday in %1</source>
        <translation>
            <numerusform>%n paciente cumple años en %1</numerusform>
            <numerusform>%n pacientes cumplen años en %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) are due for recall in %1</source>
        <translation>
            <numerusform>%n paciente tiene cita de control en %1</numerusform>
            <numerusform>%n pacientes tienen cita de control en %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>The grid layout could not be read, so the standard layout is shown instead.</source>
        <translation>No se pudo leer el diseño de la cuadrícula; en su lugar se muestra el diseño estándar.</translation>
    </message>
    <message>
        <source>The grid layout could not be read, nor the standard one.</source>
        <translation>No se pudo leer el diseño de la cuadrícula, ni tampoco el estándar.</translation>
    </message>
    <message>
        <source>The records could not be read from the practice database.</source>
        <translation>No se pudieron leer los registros de la base de datos del consultorio.</translation>
    </message>
    <message>
        <source>Grid layout: %1</source>
        <translation>Diseño de la cuadrícula: %1</translation>
    </message>
</context>
<context>
    <name>LabelCatalogue</name>
    <message>
        <source>Unable to load the label catalogue </source>
        <translation>No se puede cargar el catálogo de etiquetas </translation>
    </message>
    <message>
        <source>No document element</source>
        <translation>No hay elemento de documento</translation>
    </message>
    <message>
        <source>Your own stocks could not be read from </source>
        <translation>No se pudieron leer sus propios formatos de etiqueta desde </translation>
    </message>
    <message>
        <source>Label %1 has no %2 element</source>
        <translation>La etiqueta %1 no tiene el elemento %2</translation>
    </message>
    <message>
        <source>The label stock %1 cannot be printed: %2.</source>
        <translation>No se puede imprimir el formato de etiqueta %1: %2.</translation>
    </message>
    <message>
        <source>its label width must be more than 0 and at most 100 inches</source>
        <translation>el ancho de la etiqueta debe ser mayor que 0 y como máximo 100 pulgadas</translation>
    </message>
    <message>
        <source>its label height must be more than 0 and at most 100 inches</source>
        <translation>el alto de la etiqueta debe ser mayor que 0 y como máximo 100 pulgadas</translation>
    </message>
    <message>
        <source>its across pitch must be more than 0 and at most 100 inches</source>
        <translation>el paso horizontal debe ser mayor que 0 y como máximo 100 pulgadas</translation>
    </message>
    <message>
        <source>its down pitch must be more than 0 and at most 100 inches</source>
        <translation>el paso vertical debe ser mayor que 0 y como máximo 100 pulgadas</translation>
    </message>
    <message>
        <source>its margins must be between 0 and 100 inches</source>
        <translation>sus márgenes deben estar entre 0 y 100 pulgadas</translation>
    </message>
    <message>
        <source>%1 across and %2 down is not a sheet of labels</source>
        <translation>%1 de ancho por %2 de alto no es una hoja de etiquetas</translation>
    </message>
    <message>
        <source>its labels (%1 x %2 inches) are larger than their pitch (%3 x %4 inches), so they would overlap</source>
        <translation>sus etiquetas (%1 x %2 pulgadas) son más grandes que su paso (%3 x %4 pulgadas), así que se superpondrían</translation>
    </message>
    <message>
        <source>its labels reach %1 x %2 inches, past the %3 x %4 inch sheet</source>
        <translation>sus etiquetas llegan a %1 x %2 pulgadas, más allá de la hoja de %3 x %4 pulgadas</translation>
    </message>
</context>
<context>
    <name>LabelJob</name>
    <message>
        <source>Invalid row selection!</source>
        <translation>¡Selección de fila no válida!</translation>
    </message>
    <message>
        <source>Invalid column selection!</source>
        <translation>¡Selección de columna no válida!</translation>
    </message>
    <message>
        <source>Please select a label size!</source>
        <translation>¡Seleccione un tamaño de etiqueta!</translation>
    </message>
    <message>
        <source>No label stock %1 in the catalogue %2</source>
        <translation>No hay formato de etiqueta %1 en el catálogo %2</translation>
    </message>
    <message numerus="yes">
        <source>The template %1 names %n field(s) that do not exist; they print as typed:</source>
        <translation>
            <numerusform>La plantilla %1 nombra un campo que no existe; se imprime tal como está escrito:</numerusform>
            <numerusform>La plantilla %1 nombra %n campos que no existen; se imprimen tal como están escritos:</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1 in</source>
        <translation>%1 pulg.</translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) laid out with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>%Ln registro se compuso con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
            <numerusform>%Ln registros se compusieron con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) printed with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>%Ln registro se imprimió con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
            <numerusform>%Ln registros se imprimieron con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s) written with fields left blank or cut short, because their data could not be printed as it stands:</source>
        <translation>
            <numerusform>%Ln registro se escribió con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
            <numerusform>%Ln registros se escribieron con campos en blanco o recortados, porque sus datos no se podían imprimir tal como están:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) laid out without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln etiqueta se compuso sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
            <numerusform>%Ln etiquetas se compusieron sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) printed without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln etiqueta se imprimió sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
            <numerusform>%Ln etiquetas se imprimieron sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) written without the barcode, which would not scan in the room left: %1. A larger stock, smaller type or a QR code makes room.</source>
        <translation>
            <numerusform>%Ln etiqueta se escribió sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
            <numerusform>%Ln etiquetas se escribieron sin el código de barras, que no se podría escanear en el espacio que queda: %1. Un formato más grande, una letra más pequeña o un código QR dejan espacio.</numerusform>
        </translation>
    </message>
    <message>
        <source>The barcodes are left out of %1: a .%2 file cannot hold them (PDF and HTML do).</source>
        <translation>Los códigos de barras se omiten en %1: un archivo .%2 no puede contenerlos (PDF y HTML sí).</translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) have more text than fits even in 6 pt type (%1%2): a larger stock keeps it</source>
        <translation>
            <numerusform>%Ln etiqueta tiene más texto del que cabe incluso en letra de 6 pt (%1%2): un formato más grande lo conserva</numerusform>
            <numerusform>%Ln etiquetas tienen más texto del que cabe incluso en letra de 6 pt (%1%2): un formato más grande lo conserva</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln carriers: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No hay etiqueta para la aseguradora %1: la base de datos del consultorio no tiene ese registro</numerusform>
            <numerusform>No hay etiquetas para %Ln aseguradoras: la base de datos del consultorio no tiene esos registros: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln referral sources: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No hay etiqueta para la fuente de referencia %1: la base de datos del consultorio no tiene ese registro</numerusform>
            <numerusform>No hay etiquetas para %Ln fuentes de referencia: la base de datos del consultorio no tiene esos registros: %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>No labels for %Ln patients: the practice database has no such records: %1</source>
        <translation>
            <numerusform>No hay etiqueta para el paciente %1: la base de datos del consultorio no tiene ese registro</numerusform>
            <numerusform>No hay etiquetas para %Ln pacientes: la base de datos del consultorio no tiene esos registros: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Stelvan - Birthday labels, %1</source>
        <translation>Stelvan - Etiquetas de cumpleaños, %1</translation>
    </message>
    <message>
        <source>Stelvan - Recall labels, %1</source>
        <translation>Stelvan - Etiquetas de citas de control, %1</translation>
    </message>
    <message>
        <source>Stelvan - Insurance carrier labels</source>
        <translation>Stelvan - Etiquetas de aseguradoras</translation>
    </message>
    <message>
        <source>Stelvan - Referral source labels</source>
        <translation>Stelvan - Etiquetas de fuentes de referencia</translation>
    </message>
    <message>
        <source>Stelvan - Patient labels</source>
        <translation>Stelvan - Etiquetas de pacientes</translation>
    </message>
    <message>
        <source>No patient has a birthday in %1 born %2 to %3</source>
        <translation>Ningún paciente nacido entre %2 y %3 cumple años en %1</translation>
    </message>
    <message>
        <source>No patient has a birthday in %1</source>
        <translation>Ningún paciente cumple años en %1</translation>
    </message>
    <message>
        <source>No recall falls due in %1</source>
        <translation>No hay citas de control en %1</translation>
    </message>
    <message>
        <source>No records to print</source>
        <translation>No hay registros que imprimir</translation>
    </message>
    <message>
        <source>the outer %1 of the left column</source>
        <translation>los %1 exteriores de la columna izquierda</translation>
    </message>
    <message>
        <source>the outer %1 of the right column</source>
        <translation>los %1 exteriores de la columna derecha</translation>
    </message>
    <message>
        <source>the outer %1 of the top row</source>
        <translation>los %1 exteriores de la fila superior</translation>
    </message>
    <message>
        <source>the outer %1 of the bottom row</source>
        <translation>los %1 exteriores de la fila inferior</translation>
    </message>
    <message numerus="yes">
        <source>%1 is outside what %2 prints.</source>
        <translation>
            <numerusform>%1 queda fuera de lo que imprime %2.</numerusform>
            <numerusform>%1 quedan fuera de lo que imprime %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
</context>
<context>
    <name>LabelLog</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>The label log could not be made in the practice database: </source>
        <translation>No se pudo crear el registro de etiquetas en la base de datos de la consulta: </translation>
    </message>
    <message>
        <source>The label log in the practice database could not be written: %1</source>
        <translation>No se pudo escribir en el registro de etiquetas de la base de datos de la consulta: %1</translation>
    </message>
    <message>
        <source>The entry was written to %1 instead.</source>
        <translation>La entrada se escribió en %1 en su lugar.</translation>
    </message>
    <message>
        <source>What became of the labels could not be written to the label log: %1</source>
        <translation>No se pudo anotar en el registro de etiquetas qué pasó con las etiquetas: %1</translation>
    </message>
    <message>
        <source>outcome %1</source>
        <translation>el resultado %1</translation>
    </message>
    <message>
        <source>entry %1</source>
        <translation>la entrada %1</translation>
    </message>
    <message>
        <source>The label log was tampered with at %1: %2</source>
        <translation>El registro de etiquetas fue alterado en %1: %2</translation>
    </message>
    <message>
        <source>its content no longer matches its digest (changed)</source>
        <translation>su contenido ya no coincide con su resumen (modificada)</translation>
    </message>
    <message>
        <source>the one before it, %1, was removed</source>
        <translation>la anterior, %1, fue eliminada</translation>
    </message>
    <message>
        <source>the ones before it, %1 to %2, were removed</source>
        <translation>las anteriores, de %1 a %2, fueron eliminadas</translation>
    </message>
    <message>
        <source>it was inserted after %1</source>
        <translation>fue insertada después de %1</translation>
    </message>
    <message>
        <source>it does not follow the one before it (inserted or replaced)</source>
        <translation>no sigue a la anterior (insertada o sustituida)</translation>
    </message>
    <message>
        <source>it was removed (outcome %1 completes it)</source>
        <translation>fue eliminada (el resultado %1 la completa)</translation>
    </message>
    <message>
        <source>it is not the entry outcome %1 completed</source>
        <translation>no es la entrada que completó el resultado %1</translation>
    </message>
    <message>
        <source>The label log could not be read: %1</source>
        <translation>No se pudo leer el registro de etiquetas: %1</translation>
    </message>
</context>
<context>
    <name>LabelReport</name>
    <message>
        <source>%1 x %2 in</source>
        <translation>%1 x %2 pulg.</translation>
    </message>
    <message>
        <source>The labels of stock %1 are %2: not even one line of %3 pt type fits on them</source>
        <translation>Las etiquetas del formato %1 miden %2: no cabe en ellas ni una línea de letra de %3 pt</translation>
    </message>
    <message>
        <source>The labels of stock %1 are %2: not even a short name (&quot;%3&quot;) fits across them in %4 pt type</source>
        <translation>Las etiquetas del formato %1 miden %2: ni siquiera un nombre corto («%3») cabe a lo ancho en letra de %4 pt</translation>
    </message>
    <message>
        <source>%1: the template holds %2, far more than a label can show</source>
        <translation>%1: la plantilla contiene %2, mucho más de lo que puede mostrar una etiqueta</translation>
    </message>
    <message>
        <source>%1 characters (a label template holds at most %2)</source>
        <translation>%1 caracteres (una plantilla de etiqueta contiene como máximo %2)</translation>
    </message>
    <message>
        <source>tables of more than %1 cells</source>
        <translation>tablas de más de %1 celdas</translation>
    </message>
    <message>
        <source>%1: the template is empty</source>
        <translation>%1: la plantilla está vacía</translation>
    </message>
    <message>
        <source>The label template could not be read: %1</source>
        <translation>No se pudo leer la plantilla de etiqueta: %1</translation>
    </message>
    <message>
        <source>%1: %2 characters, more than a label shows; the first %3 are printed</source>
        <translation>%1: %2 caracteres, más de los que muestra una etiqueta; se imprimen los primeros %3</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is no date</source>
        <translation>%1: «%2» no es una fecha</translation>
    </message>
    <message>
        <source>The practice database has no column %1 in its table %2, which the labels print</source>
        <translation>La base de datos del consultorio no tiene la columna %1 en su tabla %2, que imprimen las etiquetas</translation>
    </message>
    <message>
        <source>carrier %1</source>
        <translation>aseguradora %1</translation>
    </message>
    <message>
        <source>referral source %1 %2</source>
        <translation>fuente de referencia %1 %2</translation>
    </message>
    <message>
        <source>patient %1 (%2, %3)</source>
        <translation>paciente %1 (%2, %3)</translation>
    </message>
</context>
<context>
    <name>LabelView</name>
    <message>
        <source>Please select a label size to see the label as it prints.</source>
        <translation>Seleccione un tamaño de etiqueta para ver la etiqueta tal como se imprime.</translation>
    </message>
    <message>
        <source>Pick a patient in the list to see their label.</source>
        <translation>Elija un paciente en la lista para ver su etiqueta.</translation>
    </message>
    <message>
        <source>Pick a carrier in the list to see their label.</source>
        <translation>Elija una aseguradora en la lista para ver su etiqueta.</translation>
    </message>
    <message>
        <source>Pick a referral source in the list to see their label.</source>
        <translation>Elija una fuente de referencia en la lista para ver su etiqueta.</translation>
    </message>
    <message>
        <source>patient %1</source>
        <translation>paciente %1</translation>
    </message>
    <message>
        <source>carrier %1</source>
        <translation>aseguradora %1</translation>
    </message>
    <message>
        <source>referral source %1</source>
        <translation>fuente de referencia %1</translation>
    </message>
    <message>
        <source>The record of %1 could not be read: %2</source>
        <translation>No se pudo leer el registro de %1: %2</translation>
    </message>
    <message>
        <source>The practice database does not hold %1.</source>
        <translation>La base de datos del consultorio no contiene %1.</translation>
    </message>
    <message>
        <source>Please select a label size!</source>
        <translation>¡Seleccione un tamaño de etiqueta!</translation>
    </message>
    <message>
        <source>This is probably caused by the printer or printer server being turned off.</source>
        <translation>Probablemente la impresora o el servidor de impresión están apagados.</translation>
    </message>
    <message>
        <source>Printed with fields left blank: %1</source>
        <translation>Impreso con campos en blanco: %1</translation>
    </message>
    <message>
        <source>and %1 more.</source>
        <translation>y %1 más.</translation>
    </message>
    <message>
        <source>The details say which fields, and why.</source>
        <translation>Los detalles indican qué campos y por qué.</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>No records are ticked!</source>
        <translation>¡No hay registros marcados!</translation>
    </message>
    <message>
        <source>Please choose the custom layout file, or clear &quot;Use Custom Layout&quot;!</source>
        <translation>¡Elija el archivo de diseño personalizado o desmarque «Usar diseño personalizado»!</translation>
    </message>
    <message>
        <source>The custom layout %1 does not exist!</source>
        <translation>¡El diseño personalizado %1 no existe!</translation>
    </message>
    <message>
        <source>Preview the labels anyway?</source>
        <translation>¿Mostrar las etiquetas de todos modos?</translation>
    </message>
    <message>
        <source>Print the labels anyway?</source>
        <translation>¿Imprimir las etiquetas de todos modos?</translation>
    </message>
    <message>
        <source>Barcodes</source>
        <translation>Códigos de barras</translation>
    </message>
    <message>
        <source>Value must be formatted as a number!</source>
        <translation>¡El valor debe ser un número!</translation>
    </message>
    <message numerus="yes">
        <source>Close the labels? The %Ln ticked record(s) will be let go.</source>
        <translation>
            <numerusform>¿Cerrar las etiquetas? Se descartará el registro marcado.</numerusform>
            <numerusform>¿Cerrar las etiquetas? Se descartarán los %Ln registros marcados.</numerusform>
        </translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Seleccionar...</translation>
    </message>
    <message>
        <source>Label History</source>
        <translation>Historial de etiquetas</translation>
    </message>
</context>
<context>
    <name>NextFreeLabels</name>
    <message>
        <source>Continue on the partly used sheet at row %1, column %2</source>
        <translation>Continuar en la hoja ya empezada en la fila %1, columna %2</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>The pages could not be drawn: %1</source>
        <translation>No se pudieron dibujar las páginas: %1</translation>
    </message>
    <message>
        <source>Unknown export format: %1 (use .pdf, .html, .xlsx, .rtf, .txt or .csv)</source>
        <translation>Formato de exportación desconocido: %1 (use .pdf, .html, .xlsx, .rtf, .txt o .csv)</translation>
    </message>
    <message>
        <source>no temporary folder: %1</source>
        <translation>no hay carpeta temporal: %1</translation>
    </message>
    <message>
        <source>the workbook could not be created</source>
        <translation>no se pudo crear el libro</translation>
    </message>
    <message>
        <source>another worksheet could not be added</source>
        <translation>no se pudo agregar otra hoja de cálculo</translation>
    </message>
    <message>
        <source>label %1 of sheet %2 holds %3 characters; a workbook cell holds 32,767</source>
        <translation>la etiqueta %1 de la hoja %2 contiene %3 caracteres; una celda del libro contiene 32.767</translation>
    </message>
</context>
<context>
    <name>PatientFields</name>
    <message>
        <source>&quot;%1&quot; is no date</source>
        <translation>«%1» no es una fecha</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no number</source>
        <translation>«%1» no es un número</translation>
    </message>
    <message>
        <source>the primary carrier %1 is not in the database</source>
        <translation>la aseguradora principal %1 no está en la base de datos</translation>
    </message>
    <message>
        <source>the secondary carrier %1 is not in the database</source>
        <translation>la aseguradora secundaria %1 no está en la base de datos</translation>
    </message>
    <message>
        <source>the doctor %1 is not in the database</source>
        <translation>el médico %1 no está en la base de datos</translation>
    </message>
    <message>
        <source>the referral source %1 is not in the database</source>
        <translation>la fuente de referencia %1 no está en la base de datos</translation>
    </message>
    <message>
        <source>carrier %1 has the insurance type &quot;%2&quot;, which is no number</source>
        <translation>la aseguradora %1 tiene el tipo de seguro «%2», que no es un número</translation>
    </message>
    <message>
        <source>The merge fields of patient %1 could not be filled: %2</source>
        <translation>No se pudieron rellenar los campos de combinación del paciente %1: %2</translation>
    </message>
    <message>
        <source>The merge fields could not be read: %1</source>
        <translation>No se pudieron leer los campos de combinación: %1</translation>
    </message>
</context>
<context>
    <name>PrintedKeys</name>
    <message>
        <source>&quot;%1&quot; is no list of record numbers</source>
        <translation>&quot;%1&quot; no es una lista de números de registro</translation>
    </message>
</context>
<context>
    <name>PrinterJob</name>
    <message>
        <source>The print queue %1 did not take the job</source>
        <translation>La cola de impresión %1 no aceptó el trabajo</translation>
    </message>
    <message>
        <source>no temporary file for the job: %1</source>
        <translation>no hay archivo temporal para el trabajo: %1</translation>
    </message>
    <message>
        <source>the pages could not be drawn: %1</source>
        <translation>no se pudieron dibujar las páginas: %1</translation>
    </message>
    <message>
        <source>The print queue %1 did not take the job: %2</source>
        <translation>La cola de impresión %1 no aceptó el trabajo: %2</translation>
    </message>
    <message>
        <source>the print service cannot be reached</source>
        <translation>no se puede contactar con el servicio de impresión</translation>
    </message>
    <message>
        <source>the scheduler stopped job %1</source>
        <translation>el planificador detuvo el trabajo %1</translation>
    </message>
    <message>
        <source>There is no print queue named &quot;%1&quot; (--list-printers lists them)</source>
        <translation>No hay ninguna cola de impresión llamada «%1» (--list-printers las enumera)</translation>
    </message>
    <message>
        <source>The print service cannot be reached at %1</source>
        <translation>No se puede contactar con el servicio de impresión en %1</translation>
    </message>
</context>
<context>
    <name>QtUserInterface</name>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
</context>
<context>
    <name>RecallDates</name>
    <message>
        <source>The recall dates were not cleared: </source>
        <translation>No se borraron las fechas de control: </translation>
    </message>
    <message>
        <source>The recall journal could not be read: %1</source>
        <translation>No se pudo leer el diario de citas de control: %1</translation>
    </message>
    <message>
        <source>The recall journal %1 is damaged: %2</source>
        <translation>El diario de citas de control %1 está dañado: %2</translation>
    </message>
    <message>
        <source>The recall journal %1 could not be written: %2</source>
        <translation>No se pudo escribir el diario de citas de control %1: %2</translation>
    </message>
    <message>
        <source>The recall dates were not put back: </source>
        <translation>No se restauraron las fechas de control: </translation>
    </message>
    <message>
        <source>Clear Recall Dates?</source>
        <translation>¿Borrar las fechas de control?</translation>
    </message>
    <message numerus="yes">
        <source>This clears the recall dates of the %n patient(s) in %1 whose labels were printed.</source>
        <translation>
            <numerusform>Esto borra la fecha de control del paciente de %1 cuya etiqueta se imprimió.</numerusform>
            <numerusform>Esto borra las fechas de control de los %n pacientes de %1 cuyas etiquetas se imprimieron.</numerusform>
        </translation>
    </message>
    <message>
        <source>Recall Dates</source>
        <translation>Fechas de control</translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) cleared. Restore Recall Dates puts them back.</source>
        <translation>
            <numerusform>Se borró %n fecha de control. Restaurar fechas de control la vuelve a poner.</numerusform>
            <numerusform>Se borraron %n fechas de control. Restaurar fechas de control las vuelve a poner.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) cleared.</source>
        <translation>
            <numerusform>Se borró %n fecha de control.</numerusform>
            <numerusform>Se borraron %n fechas de control.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n left as they were: another workstation changed them after the labels were printed.</source>
        <translation>
            <numerusform>%n se dejó como estaba: otra estación de trabajo la cambió después de imprimir las etiquetas.</numerusform>
            <numerusform>%n se dejaron como estaban: otra estación de trabajo las cambió después de imprimir las etiquetas.</numerusform>
        </translation>
    </message>
    <message>
        <source>No recall dates were cleared here, so there are none to put back.</source>
        <translation>Aquí no se borró ninguna fecha de control, así que no hay ninguna que restaurar.</translation>
    </message>
    <message>
        <source>Restore Recall Dates</source>
        <translation>Restaurar fechas de control</translation>
    </message>
    <message>
        <source>Recall clearings</source>
        <translation>Borrados de fechas de control</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n patient(s), cleared %2</source>
        <translation>
            <numerusform>%1: %n paciente, borrado el %2</numerusform>
            <numerusform>%1: %n pacientes, borrado el %2</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Restore</source>
        <translation>&amp;Restaurar</translation>
    </message>
    <message>
        <source>Put back the recall dates of a clearing. A patient whose recall date was set again since keeps the new date.</source>
        <translation>Vuelva a poner las fechas de control de un borrado. Un paciente cuya fecha de control se fijó de nuevo desde entonces conserva la fecha nueva.</translation>
    </message>
    <message numerus="yes">
        <source>%n recall date(s) put back for %1.</source>
        <translation>
            <numerusform>Se restauró %n fecha de control de %1.</numerusform>
            <numerusform>Se restauraron %n fechas de control de %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) have a recall date set since, which is kept.</source>
        <translation>
            <numerusform>%n paciente tiene una fecha de control fijada desde entonces, que se conserva.</numerusform>
            <numerusform>%n pacientes tienen una fecha de control fijada desde entonces, que se conservan.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) had a newer recall date that a later clearing took; restore that clearing to put them back.</source>
        <translation>
            <numerusform>%n paciente tenía una fecha de control más reciente que un borrado posterior quitó; restaure ese borrado para volver a ponerla.</numerusform>
            <numerusform>%n pacientes tenían una fecha de control más reciente que un borrado posterior quitó; restaure ese borrado para volver a ponerlas.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n patient(s) are no longer in the practice.</source>
        <translation>
            <numerusform>%n paciente ya no está en el consultorio.</numerusform>
            <numerusform>%n pacientes ya no están en el consultorio.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Recordset</name>
    <message>
        <source>A layout may only read rows; it may not call %1, so this was not run: %2</source>
        <translation>Un diseño solo puede leer filas; no puede llamar a %1, así que no se ejecutó: %2</translation>
    </message>
    <message>
        <source>the database did not keep the change: %1</source>
        <translation>la base de datos no conservó el cambio: %1</translation>
    </message>
    <message>
        <source>there was not enough memory</source>
        <translation>no había memoria suficiente</translation>
    </message>
</context>
<context>
    <name>Registry</name>
    <message>
        <source>Registry Error</source>
        <translation>Error del registro</translation>
    </message>
    <message>
        <source>it holds no registry</source>
        <translation>no contiene ningún registro</translation>
    </message>
    <message>
        <source>The registry file %1 cannot be read (%2). It is left as it is, and its keys cannot be used until it is mended.</source>
        <translation>No se puede leer el archivo de registro %1 (%2). Se deja como está, y sus claves no se pueden usar hasta que se repare.</translation>
    </message>
    <message>
        <source>No Key name specified!</source>
        <translation>¡No se indicó el nombre de la clave!</translation>
    </message>
    <message>
        <source>Could not open Registry Key!</source>
        <translation>¡No se pudo abrir la clave del registro!</translation>
    </message>
    <message>
        <source>Existing value has unsupported data type and will not be overwritten</source>
        <translation>El valor existente tiene un tipo de datos no admitido y no se sobrescribirá</translation>
    </message>
</context>
<context>
    <name>ServerWait</name>
    <message>
        <source>The practice&apos;s database server did not answer for %1 seconds; the connection to it was closed</source>
        <translation>El servidor de la base de datos del consultorio no respondió durante %1 segundos; se cerró la conexión</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Options cannot be saved to %1: %2</source>
        <translation>No se pueden guardar las opciones en %1: %2</translation>
    </message>
</context>
<context>
    <name>StelvanView</name>
    <message>
        <source>Patients</source>
        <translation>Pacientes</translation>
    </message>
    <message numerus="yes">
        <source>%Ln patient(s)</source>
        <translation>
            <numerusform>%Ln paciente</numerusform>
            <numerusform>%Ln pacientes</numerusform>
        </translation>
    </message>
    <message>
        <source>Find By &amp;Name:</source>
        <translation>&amp;Buscar por nombre:</translation>
    </message>
    <message>
        <source>No patient matches</source>
        <translation>Ningún paciente coincide</translation>
    </message>
    <message>
        <source>Deselect All</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>Birthday</source>
        <translation>Cumpleaños</translation>
    </message>
    <message>
        <source>Recall</source>
        <translation>Citas de control</translation>
    </message>
    <message>
        <source>Insurance Carriers</source>
        <translation>Aseguradoras</translation>
    </message>
    <message>
        <source>Referral Source</source>
        <translation>Fuente de referencia</translation>
    </message>
    <message>
        <source>Chan&amp;ge Font</source>
        <translation>Cambiar &amp;fuente</translation>
    </message>
    <message>
        <source>Alt+Down opens Edit This Stock and Delete This Stock</source>
        <translation>Alt+Abajo abre Editar este formato y Eliminar este formato</translation>
    </message>
    <message>
        <source>New Stoc&amp;k...</source>
        <translation>&amp;Nuevo formato...</translation>
    </message>
    <message>
        <source>&amp;Edit This Stock...</source>
        <translation>&amp;Editar este formato...</translation>
    </message>
    <message>
        <source>&amp;Delete This Stock</source>
        <translation>E&amp;liminar este formato</translation>
    </message>
    <message>
        <source>Find stock: 5160, 2.625 x 1, 30</source>
        <translation>Buscar formato: 5160, 2.625 x 1, 30</translation>
    </message>
    <message>
        <source>Type a maker&apos;s number, a label size (2.625 x 1 or 66.7x25.4mm) or labels per sheet</source>
        <translation>Escriba el número del fabricante, un tamaño de etiqueta (2.625 x 1 o 66.7x25.4mm) o las etiquetas por hoja</translation>
    </message>
    <message>
        <source>Find stock</source>
        <translation>Buscar formato</translation>
    </message>
    <message>
        <source>Label &amp;Type:</source>
        <translation>&amp;Tipo:</translation>
    </message>
    <message>
        <source>Label Si&amp;ze:</source>
        <translation>For&amp;mato:</translation>
    </message>
    <message>
        <source>Print P&amp;hone #</source>
        <translation>Imprimir te&amp;léfono</translation>
    </message>
    <message>
        <source>Print &amp;Acct. #</source>
        <translation>Imprimir n.º de &amp;cuenta</translation>
    </message>
    <message>
        <source>Print &amp;Mnemonic</source>
        <translation>Imprimir abr&amp;eviatura</translation>
    </message>
    <message>
        <source>Print Last Name First</source>
        <translation>Apellido primero</translation>
    </message>
    <message>
        <source>Exclude Address</source>
        <translation>Sin dirección</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Ninguno</translation>
    </message>
    <message>
        <source>Code 128</source>
        <translation>Code 128</translation>
    </message>
    <message>
        <source>QR</source>
        <translation>QR</translation>
    </message>
    <message>
        <source>Data Matrix</source>
        <translation>Data Matrix</translation>
    </message>
    <message>
        <source>The account number as a barcode beside or below the label&apos;s text; a custom layout draws it where it names [AccountBarcode], in Code 128 unless another is chosen here</source>
        <translation>El número de cuenta como código de barras al lado o debajo del texto de la etiqueta; un diseño personalizado lo dibuja donde nombra [AccountBarcode], en Code 128 salvo que aquí se elija otro</translation>
    </message>
    <message>
        <source>Barc&amp;ode:</source>
        <translation>Códi&amp;go de barras:</translation>
    </message>
    <message>
        <source>Patient Number</source>
        <translation>Número de paciente</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>SSN</source>
        <translation>N.º SS</translation>
    </message>
    <message>
        <source>Birthday</source>
        <comment>find by date of birth</comment>
        <translation>Fecha de nacimiento</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Teléfono</translation>
    </message>
    <message>
        <source>&amp;Find By:</source>
        <translation>&amp;Buscar por:</translation>
    </message>
    <message>
        <source>&amp;Identifier:</source>
        <translation>Id&amp;entificador:</translation>
    </message>
    <message>
        <source>Patient Label Settings:</source>
        <translation>Opciones de etiquetas de pacientes:</translation>
    </message>
    <message>
        <source>Birthday Label Settings:</source>
        <translation>Opciones de etiquetas de cumpleaños:</translation>
    </message>
    <message>
        <source>Print Date of &amp;Birth</source>
        <translation>Im&amp;primir fecha de nacimiento</translation>
    </message>
    <message>
        <source>&amp;Within Years:</source>
        <translation>&amp;Entre los años:</translation>
    </message>
    <message>
        <source>&amp;Month:</source>
        <translation>Me&amp;s:</translation>
    </message>
    <message>
        <source>&amp;Start Year:</source>
        <translation>&amp;Desde:</translation>
    </message>
    <message>
        <source>&amp;End Year:</source>
        <translation>&amp;Hasta:</translation>
    </message>
    <message>
        <source>Recall Notice Label Settings:</source>
        <translation>Opciones de etiquetas de aviso de control:</translation>
    </message>
    <message>
        <source>&amp;Clear Recall Date</source>
        <translation>B&amp;orrar fecha de control</translation>
    </message>
    <message>
        <source>R&amp;estore Recall Dates...</source>
        <translation>R&amp;estaurar fechas de control...</translation>
    </message>
    <message>
        <source>&amp;Date:</source>
        <translation>Fec&amp;ha:</translation>
    </message>
    <message>
        <source>&amp;Find By Carrier Name:</source>
        <translation>&amp;Buscar por nombre de aseguradora:</translation>
    </message>
    <message>
        <source>No carrier matches</source>
        <translation>Ninguna aseguradora coincide</translation>
    </message>
    <message>
        <source>Insurance Carrier Label Settings:</source>
        <translation>Opciones de etiquetas de aseguradoras:</translation>
    </message>
    <message>
        <source>&amp;Find By Referral Name:</source>
        <translation>&amp;Buscar por nombre de referencia:</translation>
    </message>
    <message>
        <source>No referral source matches</source>
        <translation>Ninguna fuente de referencia coincide</translation>
    </message>
    <message>
        <source>Referral Sources Label Settings:</source>
        <translation>Opciones de etiquetas de fuentes de referencia:</translation>
    </message>
    <message>
        <source>&amp;Use Custom Layout</source>
        <translation>&amp;Usar diseño personalizado</translation>
    </message>
    <message>
        <source>Choose the custom layout file</source>
        <translation>Elegir el archivo de diseño personalizado</translation>
    </message>
    <message>
        <source>Custom layout file</source>
        <translation>Archivo de diseño personalizado</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Editar</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Restablecer</translation>
    </message>
    <message>
        <source>Reset to default custom layout.</source>
        <translation>Restablecer el diseño personalizado predeterminado.</translation>
    </message>
    <message>
        <source>Start on a new sheet instead</source>
        <translation>Empezar en una hoja nueva</translation>
    </message>
    <message>
        <source>Displa&amp;y</source>
        <translation>&amp;Vista previa</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Calib&amp;rate...</source>
        <translation>Calib&amp;rar...</translation>
    </message>
    <message>
        <source>Put right how far a printer moves what it prints</source>
        <translation>Corregir cuánto desplaza una impresora lo que imprime</translation>
    </message>
    <message>
        <source>Go back to main menu (Alt+1).</source>
        <translation>Volver al menú principal (Alt+1).</translation>
    </message>
    <message>
        <source>Go back to main menu</source>
        <translation>Volver al menú principal</translation>
    </message>
    <message>
        <source>Show Fields...</source>
        <translation>Mostrar campos...</translation>
    </message>
    <message>
        <source>Sort...</source>
        <translation>Ordenar...</translation>
    </message>
    <message>
        <source>Group By...</source>
        <translation>Agrupar por...</translation>
    </message>
    <message>
        <source>Format View...</source>
        <translation>Formato de la vista...</translation>
    </message>
    <message>
        <source>Expand/Collapse Groups</source>
        <translation>Expandir/contraer grupos</translation>
    </message>
    <message>
        <source>Collapse All</source>
        <translation>Contraer todo</translation>
    </message>
    <message>
        <source>Expand All</source>
        <translation>Expandir todo</translation>
    </message>
    <message>
        <source>Show Full SSN</source>
        <translation>Mostrar el n.º de Seguro Social completo</translation>
    </message>
    <message>
        <source>Restore Default Layout</source>
        <translation>Restaurar el diseño predeterminado</translation>
    </message>
    <message>
        <source>Carriers</source>
        <translation>Aseguradoras</translation>
    </message>
    <message numerus="yes">
        <source>%Ln carrier(s)</source>
        <translation>
            <numerusform>%Ln aseguradora</numerusform>
            <numerusform>%Ln aseguradoras</numerusform>
        </translation>
    </message>
    <message>
        <source>Referral sources</source>
        <translation>Fuentes de referencia</translation>
    </message>
    <message numerus="yes">
        <source>%Ln referral source(s)</source>
        <translation>
            <numerusform>%Ln fuente de referencia</numerusform>
            <numerusform>%Ln fuentes de referencia</numerusform>
        </translation>
    </message>
    <message>
        <source>Who printed or exported which labels, when and where</source>
        <translation>Quién imprimió o exportó qué etiquetas, cuándo y dónde</translation>
    </message>
    <message>
        <source>Label History...</source>
        <translation>Historial de etiquetas...</translation>
    </message>
</context>
<context>
    <name>StockChooser</name>
    <message>
        <source>Label database is malfunctioning (Get).  Contact support.</source>
        <translation>La base de datos de etiquetas no funciona bien (Get).  Póngase en contacto con soporte técnico.</translation>
    </message>
    <message>
        <source>Select...</source>
        <translation>Seleccionar...</translation>
    </message>
    <message>
        <source>Stocks</source>
        <translation>Formatos</translation>
    </message>
    <message>
        <source>Delete the stock %1?</source>
        <translation>¿Eliminar el formato %1?</translation>
    </message>
    <message>
        <source>No stock matches</source>
        <translation>Ningún formato coincide</translation>
    </message>
</context>
<context>
    <name>TemplateCheck</name>
    <message>
        <source>%1 is not a field</source>
        <translation>%1 no es un campo</translation>
    </message>
    <message>
        <source>%1 is not a field (did you mean %2?)</source>
        <translation>%1 no es un campo (¿quiso decir %2?)</translation>
    </message>
</context>
<context>
    <name>TemplateChoice</name>
    <message>
        <source>All Files (*)|*| Text (*.txt)|*.txt|Rich Text (*.rtf)|*.rtf</source>
        <translation>Todos los archivos (*)|*| Texto (*.txt)|*.txt|Texto enriquecido (*.rtf)|*.rtf</translation>
    </message>
    <message>
        <source>The custom layout %1 does not exist!</source>
        <translation>¡El diseño personalizado %1 no existe!</translation>
    </message>
    <message>
        <source>The template could not be reset:
%1</source>
        <translation>No se pudo restablecer la plantilla:
%1</translation>
    </message>
</context>
<context>
    <name>TemplateFolders</name>
    <message>
        <source>No folder can hold the template %1</source>
        <translation>Ninguna carpeta puede guardar la plantilla %1</translation>
    </message>
</context>
<context>
    <name>UserStocks</name>
    <message>
        <source>Your stocks could not be read: %1</source>
        <translation>No se pudieron leer sus formatos: %1</translation>
    </message>
    <message>
        <source>Your stocks in %1 could not be read: %2</source>
        <translation>No se pudieron leer sus formatos de %1: %2</translation>
    </message>
    <message>
        <source>Your stocks could not be saved in %1: %2</source>
        <translation>No se pudieron guardar sus formatos en %1: %2</translation>
    </message>
    <message>
        <source>Your stocks in %1 could not be saved: %2</source>
        <translation>No se pudieron guardar sus formatos de %1: %2</translation>
    </message>
    <message>
        <source>Give the stock a maker or a number, so it can be found.</source>
        <translation>Indique un fabricante o un número para el formato, para poder encontrarlo.</translation>
    </message>
    <message>
        <source>The labels are wider (%L1 in) than the across pitch (%L2 in): they would overlap.</source>
        <translation>Las etiquetas son más anchas (%L1 pulg.) que el paso horizontal (%L2 pulg.): se superpondrían.</translation>
    </message>
    <message>
        <source>The labels are taller (%L1 in) than the down pitch (%L2 in): they would overlap.</source>
        <translation>Las etiquetas son más altas (%L1 pulg.) que el paso vertical (%L2 pulg.): se superpondrían.</translation>
    </message>
    <message>
        <source>You have %1 stocks of your own, as many as there can be: delete one first</source>
        <translation>Tiene %1 formatos propios, el máximo posible: elimine uno primero</translation>
    </message>
    <message>
        <source>%1 is a shipped stock&apos;s key, not one of yours</source>
        <translation>%1 es la clave de un formato de fábrica, no de uno suyo</translation>
    </message>
    <message>
        <source>There is no stock of yours with the key %1</source>
        <translation>No tiene ningún formato con la clave %1</translation>
    </message>
</context>
<context>
    <name>stelvan::CalibrationDialog</name>
    <message>
        <source>Calibrate Printer</source>
        <translation>Calibrar impresora</translation>
    </message>
    <message>
        <source>Print the calibration sheet of %1 on plain paper, lay it on a sheet of labels and hold both to the light. If the crosses land right of the labels&apos; centres, move the labels left (a negative number), and so on. Each print job sent to this printer is then moved by these amounts; exported files are not.</source>
        <translation>Imprima la hoja de calibración de %1 en papel normal, colóquela sobre una hoja de etiquetas y mire ambas a contraluz. Si las cruces caen a la derecha del centro de las etiquetas, mueva las etiquetas a la izquierda (un número negativo), y así sucesivamente. Cada trabajo enviado a esta impresora se desplaza luego en estas cantidades; los archivos exportados no.</translation>
    </message>
    <message>
        <source>&amp;Printer:</source>
        <translation>&amp;Impresora:</translation>
    </message>
    <message>
        <source> mm</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>Move labels &amp;right by:</source>
        <translation>Mover etiquetas a la &amp;derecha:</translation>
    </message>
    <message>
        <source>Move labels &amp;down by:</source>
        <translation>Mover etiquetas hacia a&amp;bajo:</translation>
    </message>
    <message>
        <source>Scale &amp;across:</source>
        <translation>Escala &amp;horizontal:</translation>
    </message>
    <message>
        <source>Scale d&amp;own:</source>
        <translation>Escala &amp;vertical:</translation>
    </message>
    <message>
        <source>Print &amp;Calibration Sheet</source>
        <translation>Imprimir hoja de &amp;calibración</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>The printer could not be started.</source>
        <translation>No se pudo iniciar la impresora.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
</context>
<context>
    <name>stelvan::FieldPicker</name>
    <message>
        <source>&amp;Fields</source>
        <translation>&amp;Campos</translation>
    </message>
    <message>
        <source>Find a field by name or meaning</source>
        <translation>Buscar un campo por nombre o significado</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Campo</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valor</translation>
    </message>
    <message>
        <source>Value for %1</source>
        <translation>Valor para %1</translation>
    </message>
    <message>
        <source>Enter inserts the field chosen.</source>
        <translation>Intro inserta el campo elegido.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>stelvan::FindBar</name>
    <message>
        <source>Find Now</source>
        <translation>Buscar</translation>
    </message>
    <message>
        <source>Se&amp;lect All</source>
        <translation>M&amp;arcar todo</translation>
    </message>
    <message>
        <source>D&amp;eselect All</source>
        <translation>&amp;Desmarcar todo</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>Buscar siguiente</translation>
    </message>
</context>
<context>
    <name>stelvan::LabelHistoryDialog</name>
    <message>
        <source>Label History</source>
        <translation>Historial de etiquetas</translation>
    </message>
    <message>
        <source>every patient</source>
        <translation>todos los pacientes</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <translation>&amp;Mostrar</translation>
    </message>
    <message>
        <source>P&amp;atient number:</source>
        <translation>Número de p&amp;aciente:</translation>
    </message>
    <message>
        <source>&amp;From:</source>
        <translation>&amp;Desde:</translation>
    </message>
    <message>
        <source>&amp;To:</source>
        <translation>Has&amp;ta:</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>Entrada</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Workstation</source>
        <translation>Estación de trabajo</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programa</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Lista</translation>
    </message>
    <message>
        <source>Labels</source>
        <translation>Etiquetas</translation>
    </message>
    <message>
        <source>Went to</source>
        <translation>Destino</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>Label log entries</source>
        <translation>Entradas del registro de etiquetas</translation>
    </message>
    <message>
        <source>&amp;Records of the entry:</source>
        <translation>&amp;Registros de la entrada:</translation>
    </message>
    <message>
        <source>Print even when the &amp;log cannot be written</source>
        <translation>Imprimir aunque no se pueda escribir en el reg&amp;istro</translation>
    </message>
    <message>
        <source>The entry then goes to a private file in your data folder, and you are told</source>
        <translation>La entrada se guarda entonces en un archivo privado de su carpeta de datos, y se le avisa</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Exportar CSV...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no patient number.</source>
        <translation>&quot;%1&quot; no es un número de paciente.</translation>
    </message>
    <message>
        <source>not known</source>
        <translation>desconocido</translation>
    </message>
    <message numerus="yes">
        <source>%n entry(ies)</source>
        <translation>
            <numerusform>%n entrada</numerusform>
            <numerusform>%n entradas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>(%n copies)</source>
        <translation>
            <numerusform>(%n copia)</numerusform>
            <numerusform>(%n copias)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <translation>
            <numerusform>y %n más</numerusform>
            <numerusform>y %n más</numerusform>
        </translation>
    </message>
    <message>
        <source>Export the label history</source>
        <translation>Exportar el historial de etiquetas</translation>
    </message>
    <message>
        <source>Comma-separated values (*.csv)|*.csv</source>
        <translation>Valores separados por comas (*.csv)|*.csv</translation>
    </message>
    <message>
        <source>Cannot write %1: %2</source>
        <translation>No se puede escribir %1: %2</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Guardado en %1</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Sheets</source>
        <translation>Hojas</translation>
    </message>
</context>
<context>
    <name>stelvan::PreviewWindow</name>
    <message>
        <source>Fit Page</source>
        <translation>Ajustar a la página</translation>
    </message>
    <message>
        <source>Fit Width</source>
        <translation>Ajustar al ancho</translation>
    </message>
    <message>
        <source>Report Preview</source>
        <translation>Vista previa del informe</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Text Export</source>
        <translation>Exportar a &amp;texto</translation>
    </message>
    <message>
        <source>P&amp;DF Export</source>
        <translation>Exportar a P&amp;DF</translation>
    </message>
    <message>
        <source>&amp;HTML Export</source>
        <translation>Exportar a &amp;HTML</translation>
    </message>
    <message>
        <source>&amp;RTF Export</source>
        <translation>Exportar a &amp;RTF</translation>
    </message>
    <message>
        <source>&amp;Excel Export</source>
        <translation>Exportar a &amp;Excel</translation>
    </message>
    <message>
        <source>E&amp;xport</source>
        <translation>E&amp;xportar</translation>
    </message>
    <message>
        <source>Report Export Options</source>
        <translation>Opciones de exportación del informe</translation>
    </message>
    <message>
        <source>Show/Hide Ruler</source>
        <translation>Mostrar/ocultar la regla</translation>
    </message>
    <message>
        <source>Show the outline of every label on the sheet (never printed)</source>
        <translation>Mostrar el contorno de cada etiqueta de la hoja (nunca se imprime)</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Acercar</translation>
    </message>
    <message>
        <source>Zoom in (Ctrl++, Ctrl+wheel)</source>
        <translation>Acercar (Ctrl++, Ctrl+rueda)</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Alejar</translation>
    </message>
    <message>
        <source>Zoom out (Ctrl+-, Ctrl+wheel)</source>
        <translation>Alejar (Ctrl+-, Ctrl+rueda)</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>Tamaño real</translation>
    </message>
    <message>
        <source>Move to beginning (Home)</source>
        <translation>Ir al principio (Inicio)</translation>
    </message>
    <message>
        <source>Previous page (Page Up)</source>
        <translation>Página anterior (RePág)</translation>
    </message>
    <message>
        <source>Go to sheet</source>
        <translation>Ir a la hoja</translation>
    </message>
    <message>
        <source>Next page (Page Down)</source>
        <translation>Página siguiente (AvPág)</translation>
    </message>
    <message>
        <source>Move to end (End)</source>
        <translation>Ir al final (Fin)</translation>
    </message>
    <message>
        <source>Stop the report</source>
        <translation>Detener el informe</translation>
    </message>
    <message>
        <source>More tools</source>
        <translation>Más herramientas</translation>
    </message>
    <message>
        <source>Open Folder</source>
        <translation>Abrir carpeta</translation>
    </message>
    <message>
        <source>The folder %1 could not be opened.</source>
        <translation>No se pudo abrir la carpeta %1.</translation>
    </message>
    <message>
        <source>No labels: %1</source>
        <translation>No hay etiquetas: %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) without the barcode, for want of room to scan</source>
        <translation>
            <numerusform>%Ln etiqueta sin el código de barras, por falta de espacio para escanearlo</numerusform>
            <numerusform>%Ln etiquetas sin el código de barras, por falta de espacio para escanearlo</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s)</source>
        <translation>
            <numerusform>%Ln etiqueta</numerusform>
            <numerusform>%Ln etiquetas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>on %Ln sheet(s)</source>
        <translation>
            <numerusform>en %Ln hoja</numerusform>
            <numerusform>en %Ln hojas</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln label(s) have more text than fits even in 6 pt type</source>
        <translation>
            <numerusform>%Ln etiqueta tiene más texto del que cabe incluso en letra de 6 pt</numerusform>
            <numerusform>%Ln etiquetas tienen más texto del que cabe incluso en letra de 6 pt</numerusform>
        </translation>
    </message>
    <message>
        <source>Report Stopped</source>
        <translation>Informe detenido</translation>
    </message>
    <message>
        <source>No pages</source>
        <translation>No hay páginas</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>de %1</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Guardado en %1</translation>
    </message>
    <message>
        <source>The barcodes are left out: a .%1 file cannot hold them (PDF and HTML do).</source>
        <translation>Se omiten los códigos de barras: un archivo .%1 no puede contenerlos (PDF y HTML sí).</translation>
    </message>
    <message>
        <source>Export to HTML</source>
        <translation>Exportar a HTML</translation>
    </message>
    <message>
        <source>Hyper Text Mark-Up Language (*.HTM)| *.HTM</source>
        <translation>Lenguaje de marcado de hipertexto (*.HTM)| *.HTM</translation>
    </message>
    <message>
        <source>Export to PDF</source>
        <translation>Exportar a PDF</translation>
    </message>
    <message>
        <source>Portable Document Format (*.PDF)| *.PDF</source>
        <translation>Formato de documento portátil (*.PDF)| *.PDF</translation>
    </message>
    <message>
        <source>Error creating output file:  %1</source>
        <translation>Error al crear el archivo de salida:  %1</translation>
    </message>
    <message>
        <source>%1 sent to %2</source>
        <translation>%1 enviadas a %2</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Imprimir</translation>
    </message>
    <message>
        <source>Print the labels (%1)</source>
        <translation>Imprimir las etiquetas (%1)</translation>
    </message>
    <message>
        <source>Outlines</source>
        <translation>Contornos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Hoja</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Export to RTF</source>
        <translation>Exportar a RTF</translation>
    </message>
    <message>
        <source>Rich Text Format (*.RTF)| *.RTF</source>
        <translation>Formato de texto enriquecido (*.RTF)| *.RTF</translation>
    </message>
    <message>
        <source>Export to Excel</source>
        <translation>Exportar a Excel</translation>
    </message>
    <message>
        <source>Excel Format (*.xlsx)| *.xlsx</source>
        <translation>Formato de Excel (*.xlsx)| *.xlsx</translation>
    </message>
    <message>
        <source>Label History</source>
        <translation>Historial de etiquetas</translation>
    </message>
</context>
<context>
    <name>stelvan::RecordGrid</name>
    <message>
        <source>Click to sort by this column, again to reverse; Shift+click adds it to the sort</source>
        <translation>Haga clic para ordenar por esta columna, otra vez para invertir; Mayús+clic la agrega al orden</translation>
    </message>
    <message>
        <source>Space ticks or unticks the current row, Ctrl+click one row, Shift+click a range</source>
        <translation>Espacio marca o desmarca la fila actual, Ctrl+clic una fila, Mayús+clic un rango</translation>
    </message>
    <message>
        <source>Tick or untick a record</source>
        <translation>Marcar o desmarcar un registro</translation>
    </message>
    <message>
        <source>First record</source>
        <translation>Primer registro</translation>
    </message>
    <message>
        <source>Previous record</source>
        <translation>Registro anterior</translation>
    </message>
    <message>
        <source>Next record</source>
        <translation>Registro siguiente</translation>
    </message>
    <message>
        <source>Last record</source>
        <translation>Último registro</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(ninguno)</translation>
    </message>
    <message numerus="yes">
        <source>(%Ln item(s))</source>
        <translation>
            <numerusform>(%Ln elemento)</numerusform>
            <numerusform>(%Ln elementos)</numerusform>
        </translation>
    </message>
    <message>
        <source>Not grouped</source>
        <translation>Sin agrupar</translation>
    </message>
    <message>
        <source>Grouped by: %1</source>
        <translation>Agrupado por: %1</translation>
    </message>
    <message numerus="yes">
        <source>%Ln record(s)</source>
        <translation>
            <numerusform>%Ln registro</numerusform>
            <numerusform>%Ln registros</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln ticked</source>
        <translation>
            <numerusform>%Ln marcado</numerusform>
            <numerusform>%Ln marcados</numerusform>
        </translation>
    </message>
    <message>
        <source>Record %1 of %2</source>
        <translation>Registro %1 de %2</translation>
    </message>
</context>
<context>
    <name>stelvan::SheetDiagram</name>
    <message>
        <source>Click the first free label of a partly used sheet</source>
        <translation>Haga clic en la primera etiqueta libre de una hoja ya empezada</translation>
    </message>
</context>
<context>
    <name>stelvan::StartPositionBox</name>
    <message>
        <source>Set Starting Point</source>
        <translation>Fijar punto de inicio</translation>
    </message>
    <message>
        <source>The first free label on the sheet</source>
        <translation>La primera etiqueta libre de la hoja</translation>
    </message>
    <message>
        <source>Row:</source>
        <translation>Fila:</translation>
    </message>
    <message>
        <source>Col:</source>
        <translation>Col.:</translation>
    </message>
    <message>
        <source>Copies:</source>
        <translation>Copias:</translation>
    </message>
    <message>
        <source>%1 up</source>
        <translation>%1 arriba</translation>
    </message>
    <message>
        <source>%1 down</source>
        <translation>%1 abajo</translation>
    </message>
</context>
<context>
    <name>stelvan::StockDialog</name>
    <message>
        <source>The sheet as measured</source>
        <translation>La hoja según las medidas</translation>
    </message>
    <message>
        <source>New Stock</source>
        <translation>Nuevo formato</translation>
    </message>
    <message>
        <source>Edit Stock</source>
        <translation>Editar formato</translation>
    </message>
    <message>
        <source>Inches</source>
        <translation>Pulgadas</translation>
    </message>
    <message>
        <source>Millimetres</source>
        <translation>Milímetros</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>&amp;Maker:</source>
        <translation>&amp;Fabricante:</translation>
    </message>
    <message>
        <source>N&amp;umber:</source>
        <translation>Nú&amp;mero:</translation>
    </message>
    <message>
        <source>&amp;Description:</source>
        <translation>&amp;Descripción:</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papel:</translation>
    </message>
    <message>
        <source>Un&amp;its:</source>
        <translation>&amp;Unidades:</translation>
    </message>
    <message>
        <source>Label &amp;width:</source>
        <translation>An&amp;cho de etiqueta:</translation>
    </message>
    <message>
        <source>Label &amp;height:</source>
        <translation>&amp;Alto de etiqueta:</translation>
    </message>
    <message>
        <source>Colum&amp;ns:</source>
        <translation>Colum&amp;nas:</translation>
    </message>
    <message>
        <source>&amp;Rows:</source>
        <translation>F&amp;ilas:</translation>
    </message>
    <message>
        <source>&amp;Across pitch:</source>
        <translation>Paso &amp;horizontal:</translation>
    </message>
    <message>
        <source>D&amp;own pitch:</source>
        <translation>Paso &amp;vertical:</translation>
    </message>
    <message>
        <source>Sid&amp;e margin:</source>
        <translation>Margen &amp;lateral:</translation>
    </message>
    <message>
        <source>&amp;Top margin:</source>
        <translation>Margen &amp;superior:</translation>
    </message>
    <message>
        <source>Drop the changes to this stock?</source>
        <translation>¿Descartar los cambios de este formato?</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>Carta (EE. UU.)</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
</context>
<context>
    <name>stelvan::TemplateEditor</name>
    <message>
        <source>No temporary folder: %1</source>
        <translation>No hay carpeta temporal: %1</translation>
    </message>
    <message>
        <source>&amp;Label text</source>
        <translation>Texto de la &amp;etiqueta</translation>
    </message>
    <message>
        <source>Names that are no fields print as typed; click one to correct it:</source>
        <translation>Los nombres que no son campos se imprimen tal como están escritos; haga clic en uno para corregirlo:</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vista previa</translation>
    </message>
    <message>
        <source>%1 is near no field; it prints as typed.</source>
        <translation>%1 no se parece a ningún campo; se imprime tal como está escrito.</translation>
    </message>
    <message>
        <source>Font (Ctrl+D)</source>
        <translation>Fuente (Ctrl+D)</translation>
    </message>
    <message>
        <source>Size (Ctrl+Shift+P)</source>
        <translation>Tamaño (Ctrl+Mayús+P)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Negrita</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Cursiva</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Subrayado</translation>
    </message>
    <message>
        <source>Line spacing (Ctrl+1, Ctrl+5, Ctrl+2)</source>
        <translation>Interlineado (Ctrl+1, Ctrl+5, Ctrl+2)</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Sencillo</translation>
    </message>
    <message>
        <source>1.5 lines</source>
        <translation>1,5 líneas</translation>
    </message>
    <message>
        <source>Double</source>
        <translation>Doble</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Archivo</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Guardar</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>Guardar &amp;como...</translation>
    </message>
    <message>
        <source>Re&amp;vert to Saved</source>
        <translation>&amp;Volver a lo guardado</translation>
    </message>
    <message>
        <source>Reset to &amp;Factory Copy...</source>
        <translation>Restablecer la copia de &amp;fábrica...</translation>
    </message>
    <message>
        <source>Open in &amp;Word Processor</source>
        <translation>Abrir en el &amp;procesador de textos</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>C&amp;errar</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Deshacer</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Rehacer</translation>
    </message>
    <message>
        <source>Insert &amp;Field...</source>
        <translation>Insertar &amp;campo...</translation>
    </message>
    <message>
        <source>F&amp;ormat</source>
        <translation>F&amp;ormato</translation>
    </message>
    <message>
        <source>%1 Spacing</source>
        <translation>Interlineado %1</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Fuente...</translation>
    </message>
    <message>
        <source>&amp;Size...</source>
        <translation>&amp;Tamaño...</translation>
    </message>
    <message>
        <source>&amp;Larger Type</source>
        <translation>Letra más &amp;grande</translation>
    </message>
    <message>
        <source>S&amp;maller Type</source>
        <translation>Letra más pe&amp;queña</translation>
    </message>
    <message>
        <source>The template could not be opened:
%1</source>
        <translation>No se pudo abrir la plantilla:
%1</translation>
    </message>
    <message>
        <source>Edit Template</source>
        <translation>Editar plantilla</translation>
    </message>
    <message>
        <source>%1%2 - Edit Template</source>
        <translation>%1%2 - Editar plantilla</translation>
    </message>
    <message>
        <source>The template could not be saved:
%1</source>
        <translation>No se pudo guardar la plantilla:
%1</translation>
    </message>
    <message>
        <source>Saved %1.</source>
        <translation>Guardado %1.</translation>
    </message>
    <message>
        <source>Saved as %1: %2 may not be changed, so your copy is the one used.</source>
        <translation>Guardado como %1: %2 no se puede modificar, así que se usa su copia.</translation>
    </message>
    <message>
        <source>Save Template As</source>
        <translation>Guardar plantilla como</translation>
    </message>
    <message>
        <source>Rich Text (*.rtf)|*.rtf|Text (*.txt)|*.txt</source>
        <translation>Texto enriquecido (*.rtf)|*.rtf|Texto (*.txt)|*.txt</translation>
    </message>
    <message>
        <source>The factory copy %1 stays as it was shipped; please choose another name.</source>
        <translation>La copia de fábrica %1 se queda como se entregó; elija otro nombre.</translation>
    </message>
    <message>
        <source>Discard the changes made since %1 was saved?</source>
        <translation>¿Descartar los cambios hechos desde que se guardó %1?</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Volver a lo guardado</translation>
    </message>
    <message>
        <source>The template is as it was saved.</source>
        <translation>La plantilla está como se guardó.</translation>
    </message>
    <message>
        <source>Replace the template with the factory copy of %1? Your changes to it are lost.</source>
        <translation>¿Reemplazar la plantilla por la copia de fábrica de %1? Se perderán sus cambios.</translation>
    </message>
    <message>
        <source>Reset to Factory Copy</source>
        <translation>Restablecer la copia de fábrica</translation>
    </message>
    <message>
        <source>The factory copy could not be put in place:
%1</source>
        <translation>No se pudo poner la copia de fábrica:
%1</translation>
    </message>
    <message>
        <source>%1 is the factory copy again.</source>
        <translation>%1 vuelve a ser la copia de fábrica.</translation>
    </message>
    <message numerus="yes">
        <source>%1 replaced with %2 (%n place(s)).</source>
        <translation>
            <numerusform>%1 reemplazado por %2 (%n lugar).</numerusform>
            <numerusform>%1 reemplazado por %2 (%n lugares).</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 is near no field</source>
        <translation>%1 no se parece a ningún campo</translation>
    </message>
    <message>
        <source>Replace with %1</source>
        <translation>Reemplazar por %1</translation>
    </message>
    <message>
        <source>No preview: %1</source>
        <translation>Sin vista previa: %1</translation>
    </message>
    <message>
        <source>No label to show.</source>
        <translation>No hay etiqueta que mostrar.</translation>
    </message>
    <message>
        <source>The label for %1, as it prints:</source>
        <translation>La etiqueta de %1, tal como se imprime:</translation>
    </message>
    <message>
        <source>Save the changes to %1?</source>
        <translation>¿Guardar los cambios de %1?</translation>
    </message>
    <message>
        <source>Align &amp;Left</source>
        <translation>Alinear a la &amp;izquierda</translation>
    </message>
    <message>
        <source>&amp;Centre</source>
        <translation>C&amp;entrar</translation>
    </message>
    <message>
        <source>Align &amp;Right</source>
        <translation>Alinear a la &amp;derecha</translation>
    </message>
    <message>
        <source>Refresh &amp;Preview</source>
        <translation>Actualizar &amp;vista previa</translation>
    </message>
</context>
<context>
    <name>stelvan::TemplatePreview</name>
    <message>
        <source>Custom Preview</source>
        <translation>Vista previa personalizada</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimir...</translation>
    </message>
    <message>
        <source>&amp;Font...</source>
        <translation>&amp;Fuente...</translation>
    </message>
    <message>
        <source>&amp;Save...</source>
        <translation>&amp;Guardar...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Sto&amp;p</source>
        <translation>&amp;Detener</translation>
    </message>
    <message>
        <source>Cannot write %1: the file or its folder cannot be written. Nothing was saved.</source>
        <translation>No se puede escribir %1: no se puede escribir en el archivo o en su carpeta. No se guardó nada.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Guardar como</translation>
    </message>
</context>
<context>
    <name>stelvan::TextExportDialog</name>
    <message>
        <source>Text Export Options</source>
        <translation>Opciones de exportación a texto</translation>
    </message>
    <message>
        <source>&amp;File Name</source>
        <translation>&amp;Nombre del archivo</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>Nombre del archivo</translation>
    </message>
    <message>
        <source>Choose the file</source>
        <translation>Elegir el archivo</translation>
    </message>
    <message>
        <source>none: each line on a line of its own</source>
        <translation>ninguno: cada línea en su propia línea</translation>
    </message>
    <message>
        <source>Field &amp;Delimiter</source>
        <translation>&amp;Delimitador de campos</translation>
    </message>
    <message>
        <source>&amp;Page Delimiter</source>
        <translation>Delimitador de &amp;páginas</translation>
    </message>
    <message>
        <source>&amp;Suppress Blank Lines</source>
        <translation>&amp;Suprimir líneas en blanco</translation>
    </message>
    <message>
        <source>&amp;Unicode</source>
        <translation>&amp;Unicode</translation>
    </message>
    <message>
        <source>&amp;Header Row (comma, semicolon or tab)</source>
        <translation>&amp;Fila de encabezado (coma, punto y coma o tabulador)</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Cancelar</translation>
    </message>
    <message>
        <source>Please enter the name of the file to export to.</source>
        <translation>Escriba el nombre del archivo al que exportar.</translation>
    </message>
    <message>
        <source>Export to Text</source>
        <translation>Exportar a texto</translation>
    </message>
    <message>
        <source>Text Files (*.txt)| *.txt;Comma-Separated Values (*.csv)| *.csv;All Files (*.*)| *.*</source>
        <translation>Archivos de texto (*.txt)| *.txt;Valores separados por comas (*.csv)| *.csv;Todos los archivos (*.*)| *.*</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>stelvan::UpdateFileDialog</name>
    <message>
        <source>Updating An Existing File</source>
        <translation>Actualizar un archivo existente</translation>
    </message>
    <message>
        <source>The file %1 already exists.</source>
        <translation>El archivo %1 ya existe.</translation>
    </message>
    <message>
        <source>Do you want to:</source>
        <translation>¿Qué desea hacer?</translation>
    </message>
    <message>
        <source>&amp;Replace existing file (overwrite).</source>
        <translation>&amp;Reemplazar el archivo existente (sobrescribir).</translation>
    </message>
    <message>
        <source>&amp;Save changes with a different name.</source>
        <translation>&amp;Guardar los cambios con otro nombre.</translation>
    </message>
    <message>
        <source>&amp;Merge changes into existing file (append).</source>
        <translation>&amp;Combinar los cambios con el archivo existente (agregar).</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
