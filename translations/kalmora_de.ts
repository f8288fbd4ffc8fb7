<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EStreamError</name>
    <message>
        <source>Cannot open file %s</source>
        <translation>Die Datei %s kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot create file %s</source>
        <translation>Die Datei %s kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot read file %s</source>
        <translation>Die Datei %s kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>Cannot write file %s</source>
        <translation>Die Datei %s kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot open file %s: it is not a regular file.</source>
        <translation>Die Datei %s kann nicht geöffnet werden: Sie ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>Cannot write file %s: it is not a regular file.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Sie ist keine gewöhnliche Datei.</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Nach „%1“ fehlt der Wert.</translation>
    </message>
    <message>
        <source>Kalmora edits the dynamic-DNS accounts in the package file of a Norrik router
(dyndns.txt) and writes the router&apos;s update script.

Without --check or --write-script it opens its window on FILE, or asks for a
file when none is given. --check and --write-script need no display; they end
with exit status 0 on success and 1 otherwise, each problem on standard error.

Qt&apos;s own options, such as -style NAME, -platform NAME and -reverse, are taken
as in every Qt program.</source>
        <translation>Kalmora bearbeitet die DynDNS-Konten in der Paketdatei eines Norrik-Routers
(dyndns.txt) und schreibt das Aktualisierungsskript des Routers.

Ohne --check oder --write-script öffnet es sein Fenster mit FILE oder fragt nach
einer Datei. --check und --write-script brauchen keine Anzeige und enden mit
Status 0 bei Erfolg, sonst mit 1, jedes Problem auf der Standardfehlerausgabe.

Qts eigene Optionen wie -style NAME, -platform NAME und -reverse gelten wie in
jedem Qt-Programm.</translation>
    </message>
    <message>
        <source>Show this help and exit.</source>
        <translation>Diese Hilfe zeigen und beenden.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Die Version zeigen und beenden.</translation>
    </message>
    <message>
        <source>Check FILE without the window: print each account as &quot;host.domain provider&quot;, then every problem that would stop Save or Generate Script.</source>
        <translation>FILE ohne das Fenster prüfen: jedes Konto als &quot;host.domain provider&quot; ausgeben, dann jedes Problem, das Speichern oder Skript erzeugen verhindern würde.</translation>
    </message>
    <message>
        <source>Write the update script for the accounts of FILE to OUT without the window, as Generate Script does: with the same checks, and readable, writable and executable by its owner only.</source>
        <translation>Das Aktualisierungsskript für die Konten von FILE ohne das Fenster nach OUT schreiben, wie Skript erzeugen es tut: mit denselben Prüfungen, und nur für seinen Eigentümer lesbar, schreibbar und ausführbar.</translation>
    </message>
    <message>
        <source>With --check or --write-script: read the provider definitions from PATH instead of the dyndns.conf that the window would find.</source>
        <translation>Mit --check oder --write-script: die Anbieterdefinitionen aus PATH lesen statt aus der dyndns.conf, die das Fenster finden würde.</translation>
    </message>
    <message>
        <source>--check and --write-script cannot be given together.</source>
        <translation>--check und --write-script können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source>Only one FILE can be given.</source>
        <translation>Es kann nur eine FILE angegeben werden.</translation>
    </message>
    <message>
        <source>--check and --write-script need the FILE to read.</source>
        <translation>--check und --write-script brauchen die zu lesende FILE.</translation>
    </message>
    <message>
        <source>--providers goes with --check or --write-script only.</source>
        <translation>--providers gilt nur zusammen mit --check oder --write-script.</translation>
    </message>
    <message>
        <source>A file name is empty.</source>
        <translation>Ein Dateiname ist leer.</translation>
    </message>
    <message>
        <source>Kalmora is free software under the MIT licence; it comes without any warranty.</source>
        <translation>Kalmora ist freie Software unter der MIT-Lizenz; es kommt ohne jede Gewährleistung.</translation>
    </message>
    <message>
        <source>The router&apos;s DynDNS package file, such as dyndns.txt.</source>
        <translation>Die DynDNS-Paketdatei des Routers, etwa dyndns.txt.</translation>
    </message>
    <message>
        <source>cannot write the output.</source>
        <translation>die Ausgabe kann nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>Try &apos;kalmora --help&apos; for more information.</source>
        <translation>„kalmora --help“ zeigt weitere Informationen.</translation>
    </message>
    <message>
        <source>could not load provider data: no dyndns.conf was found; name one with --providers.</source>
        <translation>Anbieterdaten konnten nicht geladen werden: Es wurde keine dyndns.conf gefunden; nennen Sie eine mit --providers.</translation>
    </message>
</context>
<context>
    <name>TDynDnsAccounts</name>
    <message>
        <source>The account %s has no provider that the provider definitions know. Choose a provider for it, then save again.</source>
        <translation>Das Konto %s hat keinen Anbieter, den die Anbieterdefinitionen kennen. Wählen Sie einen Anbieter dafür und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>The account %s cannot be saved: %s would not read back unchanged from the file (a line break, or a quote followed by &quot;#&quot;).</source>
        <translation>Das Konto %s kann nicht gespeichert werden: %s würde nicht unverändert aus der Datei zurückgelesen (ein Zeilenumbruch oder ein Anführungszeichen gefolgt von &quot;#&quot;).</translation>
    </message>
    <message>
        <source>%s cannot be saved: it would not read back unchanged from the file (a line break, or a quote followed by &quot;#&quot;).</source>
        <translation>%s kann nicht gespeichert werden: Der Wert würde nicht unverändert aus der Datei zurückgelesen (ein Zeilenumbruch oder ein Anführungszeichen gefolgt von &quot;#&quot;).</translation>
    </message>
    <message>
        <source>DYNDNS_N holds &apos;%s&apos;, which is no number of accounts, so the accounts cannot be saved without overwriting accounts that were not read. Correct DYNDNS_N in the file first.</source>
        <translation>DYNDNS_N enthält &apos;%s&apos;, was keine Anzahl von Konten ist; die Konten können daher nicht gespeichert werden, ohne Konten zu überschreiben, die nicht gelesen wurden. Korrigieren Sie zuerst DYNDNS_N in der Datei.</translation>
    </message>
    <message>
        <source>The configuration holds no OPT_%s switch, so the DynDNS settings cannot be saved into it.</source>
        <translation>Die Konfiguration enthält keinen Schalter OPT_%s, daher können die DynDNS-Einstellungen nicht in ihr gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>TDynDnsProviders</name>
    <message>
        <source>%sURL entry for provider %s not found.</source>
        <translation>Eintrag %sURL für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%sHOST entry for provider %s not found.</source>
        <translation>Eintrag %sHOST für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%sPORT entry for provider %s not found.</source>
        <translation>Eintrag %sPORT für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%sAUTHBASIC entry for provider %s not found.</source>
        <translation>Eintrag %sAUTHBASIC für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%sPORT entry for provider %s invalid, must be &gt;0.</source>
        <translation>Eintrag %sPORT für Anbieter %s ungültig, er muss &gt;0 sein.</translation>
    </message>
    <message>
        <source>%sPORT entry for provider %s invalid, must be &lt;=65535.</source>
        <translation>Eintrag %sPORT für Anbieter %s ungültig, er muss &lt;=65535 sein.</translation>
    </message>
    <message>
        <source>%sHOST entry for provider %s invalid, must be a host name or address.</source>
        <translation>Eintrag %sHOST für Anbieter %s ungültig, er muss ein Hostname oder eine Adresse sein.</translation>
    </message>
    <message>
        <source>The file %s defines no provider: it holds no PROVIDER_&lt;ID&gt;_NAME variable.</source>
        <translation>Die Datei %s definiert keinen Anbieter: Sie enthält keine Variable PROVIDER_&lt;ID&gt;_NAME.</translation>
    </message>
    <message>
        <source>%sDOMAIN_N entry for provider %s not found.</source>
        <translation>Eintrag %sDOMAIN_N für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%sDOMAIN_%d entry for provider %s not found.</source>
        <translation>Eintrag %sDOMAIN_%d für Anbieter %s nicht gefunden.</translation>
    </message>
    <message>
        <source>%s
(in %s)</source>
        <translation>%s
(in %s)</translation>
    </message>
</context>
<context>
    <name>TDynDnsScript</name>
    <message>
        <source>The provider %s cannot go into the update script: its name holds a backslash, which the router&apos;s echo would take for a control sequence.</source>
        <translation>Der Anbieter %s kann nicht in das Aktualisierungsskript: Sein Name enthält einen Backslash, den das echo des Routers für eine Steuersequenz halten würde.</translation>
    </message>
    <message>
        <source>The provider %s cannot go into the update script: its request URL holds a backslash, which the router&apos;s echo would take for a control sequence.</source>
        <translation>Der Anbieter %s kann nicht in das Aktualisierungsskript: Seine Anfrage-URL enthält einen Backslash, den das echo des Routers für eine Steuersequenz halten würde.</translation>
    </message>
    <message>
        <source>The account %s has no provider that the provider definitions know. Choose a provider for it, then generate the script again.</source>
        <translation>Das Konto %s hat keinen Anbieter, den die Anbieterdefinitionen kennen. Wählen Sie einen Anbieter dafür und erzeugen Sie das Skript dann erneut.</translation>
    </message>
</context>
<context>
    <name>TNorrikConfig</name>
    <message>
        <source>File %s is already loaded.</source>
        <translation>Die Datei %s ist bereits geladen.</translation>
    </message>
    <message>
        <source>File %s is unknown.</source>
        <translation>Die Datei %s ist unbekannt.</translation>
    </message>
    <message>
        <source>The variable %s cannot be written: its name, value or comment would not read back unchanged (a line break, or a quote followed by &quot;#&quot;).</source>
        <translation>Die Variable %s kann nicht geschrieben werden: Ihr Name, Wert oder Kommentar würde nicht unverändert zurückgelesen (ein Zeilenumbruch oder ein Anführungszeichen gefolgt von &quot;#&quot;).</translation>
    </message>
</context>
<context>
    <name>TQtUserDialogs</name>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>The folder %1 does not exist.</source>
        <translation>Den Ordner %1 gibt es nicht.</translation>
    </message>
</context>
<context>
    <name>Tf_About</name>
    <message>
        <source>About Kalmora</source>
        <translation>Über Kalmora</translation>
    </message>
    <message>
        <source>Norrik web site</source>
        <translation>Website von Norrik</translation>
    </message>
    <message>
        <source>Brimwell web site</source>
        <translation>Website von Brimwell</translation>
    </message>
    <message>
        <source>Kalmora %1 for the %2 package</source>
        <translation>Kalmora %1 für das Paket %2</translation>
    </message>
    <message>
        <source>Development of this package was sponsored by</source>
        <translation>Die Entwicklung dieses Pakets wurde gefördert von</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Kalmora %1
%2
Kalmora is free software under the MIT licence.
It comes without any warranty; see the LICENSE file for details.</source>
        <translation>Kalmora %1
%2
Kalmora ist freie Software unter der MIT-Lizenz.
Es kommt ohne jede Gewährleistung; Näheres steht in der Datei LICENSE.</translation>
    </message>
</context>
<context>
    <name>Tf_Handbook</name>
    <message>
        <source>Kalmora Handbook</source>
        <translation>Kalmora-Handbuch</translation>
    </message>
</context>
<context>
    <name>Tf_Kalmora</name>
    <message>
        <source>Open config file(s)</source>
        <translation>Konfigurationsdatei(en) öffnen</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Ena&amp;ble OPT</source>
        <translation>OPT &amp;aktivieren</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>Ö&amp;ffnen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Kalmora &amp;Handbook</source>
        <translation>Kalmora-&amp;Handbuch</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Kalmora</translation>
    </message>
    <message>
        <source>DynDNS Configuration[*]</source>
        <translation>DynDNS-Konfiguration[*]</translation>
    </message>
    <message>
        <source>%1[*] — DynDNS Configuration</source>
        <translation>%1[*] — DynDNS-Konfiguration</translation>
    </message>
    <message>
        <source>The file %1 was changed by another program after Kalmora opened it.</source>
        <translation>Die Datei %1 wurde von einem anderen Programm geändert, nachdem Kalmora sie geöffnet hatte.</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>Ü&amp;berschreiben</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>You have changed some settings.
Do you want to save your changes?</source>
        <translation>Sie haben Einstellungen geändert.
Möchten Sie Ihre Änderungen speichern?</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
</context>
<context>
    <name>Tfr_SnapIn</name>
    <message>
        <source>OPT &lt;optname&gt; configuration</source>
        <translation>Konfiguration von OPT &lt;optname&gt;</translation>
    </message>
</context>
<context>
    <name>Tfr_SnapInDynDns</name>
    <message>
        <source>Search file &apos;dyndns.conf&apos;.</source>
        <translation>Datei „dyndns.conf“ suchen.</translation>
    </message>
    <message>
        <source>Text files (*.conf)</source>
        <translation>Textdateien (*.conf)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Generate Script As</source>
        <translation>Skript erzeugen unter</translation>
    </message>
    <message>
        <source>Shell Scripts (*.sh)</source>
        <translation>Shell-Skripte (*.sh)</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>The %1 holds a character that the configuration file cannot store.</source>
        <translation>Das Feld „%1“ enthält ein Zeichen, das die Konfigurationsdatei nicht speichern kann.</translation>
    </message>
    <message>
        <source>OPT DynDNS configuration</source>
        <translation>Konfiguration von OPT DynDNS</translation>
    </message>
    <message>
        <source>E&amp;xisting Entries</source>
        <translation>&amp;Vorhandene Einträge</translation>
    </message>
    <message>
        <source>General Opt&amp;ions</source>
        <translation>Allgemeine &amp;Optionen</translation>
    </message>
    <message>
        <source>&amp;Make replies available through webserver</source>
        <translation>Antworten über den Webse&amp;rver bereitstellen</translation>
    </message>
    <message>
        <source>dyndns.conf fi&amp;le (information only)</source>
        <translation>Datei dyndns.conf (nur zur In&amp;formation)</translation>
    </message>
    <message>
        <source>The provider definitions that Kalmora read when it started</source>
        <translation>Die Anbieterdefinitionen, die Kalmora beim Start gelesen hat</translation>
    </message>
    <message>
        <source>&amp;New</source>
        <translation>&amp;Neu</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Du&amp;plicate</source>
        <translation>Du&amp;plizieren</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Update</source>
        <translation>&lt;&lt; Ü&amp;bernehmen</translation>
    </message>
    <message>
        <source>&amp;Reset &gt;&gt;</source>
        <translation>Zurü&amp;cksetzen &gt;&gt;</translation>
    </message>
    <message>
        <source>&amp;Generate Script</source>
        <translation>S&amp;kript erzeugen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Takes the fields into the selected entry</source>
        <translation>Übernimmt die Felder in den gewählten Eintrag</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Shows the selected entry as it is stored</source>
        <translation>Zeigt den gewählten Eintrag so, wie er gespeichert ist</translation>
    </message>
    <message>
        <source>DynDNS Entr&amp;y Data</source>
        <translation>DynDNS-&amp;Eintragsdaten</translation>
    </message>
    <message>
        <source>The secret is automatically calculated and only displayed just in case you are curious.</source>
        <translation>Das Geheimnis wird automatisch berechnet und nur angezeigt, falls Sie neugierig sind.</translation>
    </message>
    <message>
        <source>Sh&amp;ow</source>
        <translation>&amp;Zeigen</translation>
    </message>
    <message>
        <source>Show password</source>
        <translation>Passwort zeigen</translation>
    </message>
    <message>
        <source>Hide password</source>
        <translation>Passwort verbergen</translation>
    </message>
    <message>
        <source>&amp;Show</source>
        <comment>the secret</comment>
        <translation>Ze&amp;igen</translation>
    </message>
    <message>
        <source>Show secret</source>
        <translation>Geheimnis zeigen</translation>
    </message>
    <message>
        <source>Hide secret</source>
        <translation>Geheimnis verbergen</translation>
    </message>
    <message>
        <source>Pro&amp;vider</source>
        <translation>Anbie&amp;ter</translation>
    </message>
    <message>
        <source>Hos&amp;tname</source>
        <translation>Ho&amp;stname</translation>
    </message>
    <message>
        <source>Dom&amp;ain</source>
        <translation>Do&amp;main</translation>
    </message>
    <message>
        <source>Us&amp;ername</source>
        <translation>Ben&amp;utzername</translation>
    </message>
    <message>
        <source>Pass&amp;word</source>
        <translation>Pass&amp;wort</translation>
    </message>
    <message>
        <source>Se&amp;cret</source>
        <translation>&amp;Geheimnis</translation>
    </message>
    <message>
        <source>could not load provider data</source>
        <translation>Anbieterdaten konnten nicht geladen werden</translation>
    </message>
    <message>
        <source>%1 (lines %2)</source>
        <translation>%1 (Zeilen %2)</translation>
    </message>
    <message>
        <source>The file %1 sets these DynDNS variables more than once:
%2
Kalmora shows and changes the first line of each, but the router uses the last, so a change made here may have no effect there.</source>
        <translation>Die Datei %1 setzt diese DynDNS-Variablen mehr als einmal:
%2
Kalmora zeigt und ändert jeweils die erste Zeile, der Router verwendet aber die letzte; eine Änderung hier wirkt dort deshalb womöglich nicht.</translation>
    </message>
    <message>
        <source>The file %1 holds no OPT_DYNDNS switch, so the DynDNS settings cannot be saved into it.</source>
        <translation>Die Datei %1 enthält keinen Schalter OPT_DYNDNS, daher können die DynDNS-Einstellungen nicht in ihr gespeichert werden.</translation>
    </message>
    <message>
        <source>You must select a provider.</source>
        <translation>Sie müssen einen Anbieter wählen.</translation>
    </message>
    <message>
        <source>You must enter or select a domain.</source>
        <translation>Sie müssen eine Domain eingeben oder wählen.</translation>
    </message>
    <message>
        <source>You must enter a hostname.</source>
        <translation>Sie müssen einen Hostnamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter a username.</source>
        <translation>Sie müssen einen Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter a password.</source>
        <translation>Sie müssen ein Passwort eingeben.</translation>
    </message>
    <message>
        <source>host name</source>
        <translation>Hostname</translation>
    </message>
    <message>
        <source>domain</source>
        <translation>Domain</translation>
    </message>
    <message>
        <source>user name</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>You have changed the entry
&quot;%1&quot;.
Do you want to save these changes?</source>
        <translation>Sie haben den Eintrag
„%1“ geändert.
Möchten Sie diese Änderungen speichern?</translation>
    </message>
    <message>
        <source>&amp;Keep</source>
        <translation>&amp;Behalten</translation>
    </message>
    <message>
        <source>&amp;Discard</source>
        <translation>&amp;Verwerfen</translation>
    </message>
    <message>
        <source>Do you really want to delete the entry
&quot;%1&quot;?</source>
        <translation>Möchten Sie den Eintrag
„%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The script has been created successfully.
You can now either transfer it directly to the &apos;/etc/ppp&apos; directory on the router
or put it into the &apos;opt/etc/ppp&apos; directory of your Norrik installation
and create a new boot floppy.</source>
        <translation>Das Skript wurde erfolgreich erzeugt.
Sie können es jetzt entweder direkt in das Verzeichnis &apos;/etc/ppp&apos; auf dem Router übertragen
oder es in das Verzeichnis &apos;opt/etc/ppp&apos; Ihrer Norrik-Installation legen
und eine neue Bootdiskette erstellen.</translation>
    </message>
</context>
</TS>
