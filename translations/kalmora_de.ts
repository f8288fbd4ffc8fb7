<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>EFileTooLarge</name>
    <message>
        <source>Cannot open file %s: it holds more than 1 GiB (1,073,741,824 bytes), the most that Kalmora opens.</source>
        <translation>Die Datei %s kann nicht geöffnet werden: Sie umfasst mehr als 1 GiB (1.073.741.824 Bytes), das Höchste, was Kalmora öffnet.</translation>
    </message>
    <message>
        <source>Cannot open file %s: it holds more than 20,000,000 lines, the most that Kalmora opens.</source>
        <translation>Die Datei %s kann nicht geöffnet werden: Sie umfasst mehr als 20.000.000 Zeilen, das Höchste, was Kalmora öffnet.</translation>
    </message>
</context>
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
    <message>
        <source>Cannot write file %s: another program changed, replaced or removed it meanwhile, so it was left as it is. Try again.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Ein anderes Programm hat sie inzwischen geändert, ersetzt oder entfernt; sie bleibt daher, wie sie ist. Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>TAccessAttributes</name>
    <message>
        <source>the access list</source>
        <translation>die Zugriffsliste</translation>
    </message>
    <message>
        <source>the NFS access list</source>
        <translation>die NFS-Zugriffsliste</translation>
    </message>
    <message>
        <source>the security attribute</source>
        <translation>das Sicherheitsattribut</translation>
    </message>
    <message>
        <source>all other users</source>
        <translation>alle anderen Benutzer</translation>
    </message>
    <message>
        <source> and </source>
        <translation> und </translation>
    </message>
    <message>
        <source>no one else had access before</source>
        <translation>niemand sonst hatte vorher Zugriff</translation>
    </message>
    <message>
        <source>%s lost access</source>
        <translation>%s verlieren den Zugriff</translation>
    </message>
    <message>
        <source>The file %s was saved, but the new file could not be given %s of the old one. So that no one gains access by mistake, it is now open to its owner alone: %s. Give access back with setfacl or chmod where it is needed.</source>
        <translation>Die Datei %s wurde gespeichert, aber die neue Datei konnte nicht %s der alten erhalten. Damit niemand versehentlich Zugriff bekommt, ist sie jetzt nur ihrem Besitzer zugänglich: %s. Geben Sie den Zugriff mit setfacl oder chmod zurück, wo er nötig ist.</translation>
    </message>
    <message>
        <source>The file %s was saved, but the extended attributes of the old one could not be read (%s), so the new file could not be given its access list or security label. So that no one gains access by mistake, it is now open to its owner alone: %s. Give access back with setfacl or chmod where it is needed.</source>
        <translation>Die Datei %s wurde gespeichert, aber die erweiterten Attribute der alten Datei konnten nicht gelesen werden (%s); die neue Datei konnte daher ihre Zugriffsliste oder Sicherheitskennzeichnung nicht erhalten. Damit niemand versehentlich Zugriff erhält, ist sie jetzt nur ihrem Eigentümer zugänglich: %s. Geben Sie den Zugriff mit setfacl oder chmod zurück, wo er gebraucht wird.</translation>
    </message>
</context>
<context>
    <name>TAccountRules</name>
    <message>
        <source>The hostname of the account %s (%s) holds the control character %s, which the router&apos;s update script cannot carry. Remove it, then try again.</source>
        <translation>Der Hostname des Kontos %s (%s) enthält das Steuerzeichen %s, das das Aktualisierungsskript des Routers nicht tragen kann. Entfernen Sie es und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The hostname of the account %s (%s) contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Der Hostname des Kontos %s (%s) enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>The domain of the account %s (%s) holds the control character %s, which the router&apos;s update script cannot carry. Remove it, then try again.</source>
        <translation>Die Domain des Kontos %s (%s) enthält das Steuerzeichen %s, das das Aktualisierungsskript des Routers nicht tragen kann. Entfernen Sie es und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The domain of the account %s (%s) contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Die Domain des Kontos %s (%s) enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>The username of the account %s (%s) holds the control character %s, which the router&apos;s update script cannot carry. Remove it, then try again.</source>
        <translation>Der Benutzername des Kontos %s (%s) enthält das Steuerzeichen %s, das das Aktualisierungsskript des Routers nicht tragen kann. Entfernen Sie es und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The username of the account %s (%s) contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Der Benutzername des Kontos %s (%s) enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>The password of the account %s (%s) holds the control character %s, which the router&apos;s update script cannot carry. Remove it, then try again.</source>
        <translation>Das Passwort des Kontos %s (%s) enthält das Steuerzeichen %s, das das Aktualisierungsskript des Routers nicht tragen kann. Entfernen Sie es und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The password of the account %s (%s) contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Das Passwort des Kontos %s (%s) enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>You must enter or select a domain.</source>
        <translation>Sie müssen eine Domain eingeben oder wählen.</translation>
    </message>
    <message>
        <source>The domain holds a character that the file&apos;s encoding, %s, cannot store.</source>
        <translation>Die Domain enthält ein Zeichen, das die Kodierung der Datei, %s, nicht speichern kann.</translation>
    </message>
    <message>
        <source>You must enter a hostname.</source>
        <translation>Sie müssen einen Hostnamen eingeben.</translation>
    </message>
    <message>
        <source>The host name holds a character that the file&apos;s encoding, %s, cannot store.</source>
        <translation>Der Hostname enthält ein Zeichen, das die Kodierung der Datei, %s, nicht speichern kann.</translation>
    </message>
    <message>
        <source>You must enter a username.</source>
        <translation>Sie müssen einen Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>The user name holds a character that the file&apos;s encoding, %s, cannot store.</source>
        <translation>Der Benutzername enthält ein Zeichen, das die Kodierung der Datei, %s, nicht speichern kann.</translation>
    </message>
    <message>
        <source>You must enter a password.</source>
        <translation>Sie müssen ein Passwort eingeben.</translation>
    </message>
    <message>
        <source>The password holds a character that the file&apos;s encoding, %s, cannot store.</source>
        <translation>Das Passwort enthält ein Zeichen, das die Kodierung der Datei, %s, nicht speichern kann.</translation>
    </message>
    <message>
        <source>Account %d, %s: %s Kalmora keeps it as the file has it, but Generate Script refuses it until it is changed.</source>
        <translation>Konto %d, %s: %s Kalmora behält den Wert so, wie die Datei ihn hat, aber Skript erzeugen lehnt ihn ab, bis er geändert ist.</translation>
    </message>
    <message>
        <source>The username contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Der Benutzername enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>The password contains a single quote (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Das Passwort enthält ein einfaches Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
    </message>
    <message>
        <source>The username and the password contain single quotes (&apos;). A router that reads its configuration with the shell cannot read this file then.</source>
        <translation>Der Benutzername und das Passwort enthalten einfache Anführungszeichen (&apos;). Ein Router, der seine Konfiguration mit der Shell liest, kann diese Datei dann nicht lesen.</translation>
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
        <source>You must select a provider.</source>
        <translation>Sie müssen einen Anbieter wählen.</translation>
    </message>
    <message>
        <source>The account %s has no provider that the provider definitions know. Choose a provider for it, then save again.</source>
        <translation>Das Konto %s hat keinen Anbieter, den die Anbieterdefinitionen kennen. Wählen Sie einen Anbieter dafür und speichern Sie dann erneut.</translation>
    </message>
    <message>
        <source>The file %s holds no OPT_%s switch, so the DynDNS settings cannot be saved into it.</source>
        <translation>Die Datei %s enthält keinen Schalter OPT_%s, daher können die DynDNS-Einstellungen nicht in ihr gespeichert werden.</translation>
    </message>
    <message>
        <source>The configuration holds no OPT_%s switch, so the DynDNS settings cannot be saved into it.</source>
        <translation>Die Konfiguration enthält keinen Schalter OPT_%s, daher können die DynDNS-Einstellungen nicht in ihr gespeichert werden.</translation>
    </message>
    <message>
        <source>The new account &quot;%s&quot; still has the user name that New filled in, which no provider knows.</source>
        <translation>Das neue Konto „%s“ hat noch den Benutzernamen, den Neu eingetragen hat und den kein Anbieter kennt.</translation>
    </message>
    <message>
        <source>The new account &quot;%s&quot; still has the password that New filled in, which no provider knows.</source>
        <translation>Das neue Konto „%s“ hat noch das Passwort, das Neu eingetragen hat und das kein Anbieter kennt.</translation>
    </message>
    <message>
        <source>The new account &quot;%s&quot; still has the user name and password that New filled in, which no provider knows.</source>
        <translation>Das neue Konto „%s“ hat noch den Benutzernamen und das Passwort, die Neu eingetragen hat und die kein Anbieter kennt.</translation>
    </message>
    <message>
        <source>The account %s has no provider that the provider definitions know. Choose a provider for it, then generate the script again.</source>
        <translation>Das Konto %s hat keinen Anbieter, den die Anbieterdefinitionen kennen. Wählen Sie einen Anbieter dafür und erzeugen Sie das Skript dann erneut.</translation>
    </message>
    <message>
        <source>The provider %s cannot go into the update script: its name holds a backslash, which the router&apos;s printf would take for a control sequence.</source>
        <translation>Der Anbieter %s kann nicht in das Aktualisierungsskript: Sein Name enthält einen Backslash, den das printf des Routers für eine Steuersequenz halten würde.</translation>
    </message>
    <message>
        <source>The accounts cannot be saved behind account %d of the file: their numbers would pass %d. Correct DYNDNS_N in the file first.</source>
        <translation>Die Konten lassen sich nicht hinter Konto %d der Datei speichern: Ihre Nummern gingen über %d hinaus. Korrigieren Sie zuerst DYNDNS_N in der Datei.</translation>
    </message>
    <message>
        <source>... and %d more.</source>
        <translation>… und %d weitere.</translation>
    </message>
    <message>
        <source>%s and %d more</source>
        <translation>%s und %d weitere</translation>
    </message>
    <message>
        <source>line %d (%s)</source>
        <translation>Zeile %d (%s)</translation>
    </message>
    <message>
        <source>The file %s holds lines that begin like a variable but are none, so Kalmora passes them over, while the router&apos;s shell reads them otherwise (a quote is missing, or text follows the closing quote):
%s</source>
        <translation>Die Datei %s enthält Zeilen, die wie eine Variable beginnen, aber keine sind; Kalmora übergeht sie daher, während die Shell des Routers sie anders liest (ein Anführungszeichen fehlt, oder hinter dem schließenden folgt Text):
%s</translation>
    </message>
    <message>
        <source>%s (lines %s)</source>
        <translation>%s (Zeilen %s)</translation>
    </message>
    <message>
        <source>The file %s sets these DynDNS variables more than once:
%s
Kalmora shows and changes the first line of each, but the router uses the last, so a change made here may have no effect there.</source>
        <translation>Die Datei %s setzt diese DynDNS-Variablen mehr als einmal:
%s
Kalmora zeigt und ändert jeweils die erste Zeile, der Router verwendet aber die letzte; eine Änderung hier wirkt dort deshalb womöglich nicht.</translation>
    </message>
    <message>
        <source>%s at %s (accounts %s)</source>
        <translation>%s bei %s (Konten %s)</translation>
    </message>
    <message>
        <source>These accounts update the same name at the same provider, so the router sends each of their updates more than once:
%s</source>
        <translation>Diese Konten aktualisieren denselben Namen beim selben Anbieter; der Router sendet jede ihrer Aktualisierungen daher mehr als einmal:
%s</translation>
    </message>
    <message>
        <source>DYNDNS_N holds &apos;%s&apos;, which is no number of accounts, and the file holds no account. Save writes the number of the accounts shown.</source>
        <translation>DYNDNS_N enthält „%s“, was keine Anzahl von Konten ist, und die Datei enthält kein Konto. Speichern schreibt die Anzahl der angezeigten Konten.</translation>
    </message>
    <message>
        <source>DYNDNS_N holds &apos;%s&apos;, which is no number of accounts, so no account was read, though the file holds variables of accounts up to number %d. Save numbers the accounts you add from %d on, so that it overwrites none of them, and writes DYNDNS_N as the number of the last (%d with none added): the router then reads the file&apos;s accounts as well. If it should not, correct DYNDNS_N in the file first.</source>
        <translation>DYNDNS_N enthält „%s“, was keine Anzahl von Konten ist; daher wurde kein Konto gelesen, obwohl die Datei Variablen von Konten bis zur Nummer %d enthält. Speichern nummeriert die Konten, die Sie hinzufügen, ab %d, damit es keine von ihnen überschreibt, und schreibt als DYNDNS_N die Nummer des letzten (%d, wenn keines hinzukommt): Der Router liest dann auch die Konten der Datei. Soll er das nicht, korrigieren Sie zuerst DYNDNS_N in der Datei.</translation>
    </message>
    <message>
        <source>DYNDNS_N holds &apos;%s&apos;, which Kalmora reads as %d, as the router&apos;s shell does. Save writes it without the blanks, as the number of the accounts shown.</source>
        <translation>DYNDNS_N enthält „%s“, was Kalmora als %d liest, wie es die Shell des Routers tut. Speichern schreibt es ohne die Leerzeichen, als die Anzahl der angezeigten Konten.</translation>
    </message>
    <message>
        <source>DYNDNS_N says %d accounts, but the file holds a DYNDNS_PROVIDER_n for only %d of the numbers 1 to %d, and Kalmora shows those. Save numbers the accounts shown from 1 on and writes DYNDNS_N as their number.</source>
        <translation>DYNDNS_N nennt %d Konten, doch die Datei enthält nur für %d der Nummern 1 bis %d ein DYNDNS_PROVIDER_n, und Kalmora zeigt diese. Speichern nummeriert die angezeigten Konten ab 1 und schreibt ihre Anzahl als DYNDNS_N.</translation>
    </message>
    <message>
        <source>The DynDNS package is switched off (OPT_DYNDNS is &apos;%s&apos;, not &apos;yes&apos;), so the router sends none of its updates.</source>
        <translation>Das DynDNS-Paket ist ausgeschaltet (OPT_DYNDNS ist „%s“, nicht „yes“), daher sendet der Router keine seiner Aktualisierungen.</translation>
    </message>
    <message>
        <source>No account was read from the file, so the update script updates no name.</source>
        <translation>Aus der Datei wurde kein Konto gelesen, daher aktualisiert das Aktualisierungsskript keinen Namen.</translation>
    </message>
    <message>
        <source>The file %s begins with a byte-order mark (the bytes EF BB BF that some editors put at the start of a UTF-8 file). Kalmora reads the file without it, but the router&apos;s shell reads it as part of the first line, which spoils that line there. Save writes the file without the mark.</source>
        <translation>Die Datei %s beginnt mit einer Byte-Order-Mark (den Bytes EF BB BF, die manche Editoren an den Anfang einer UTF-8-Datei setzen). Kalmora liest die Datei ohne sie, doch die Shell des Routers liest sie als Teil der ersten Zeile, die dort damit verdorben ist. Speichern schreibt die Datei ohne die Marke.</translation>
    </message>
    <message>
        <source>You must enter the e-mail address as the user name.</source>
        <translation>Sie müssen die E-Mail-Adresse als Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter the account ID as the user name.</source>
        <translation>Sie müssen die Konto-ID als Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter the full host name, such as home.example.net, as the user name.</source>
        <translation>Sie müssen den vollen Hostnamen, etwa home.example.net, als Benutzernamen eingeben.</translation>
    </message>
    <message>
        <source>You must enter the token.</source>
        <translation>Sie müssen das Token eingeben.</translation>
    </message>
    <message>
        <source>You must enter the key.</source>
        <translation>Sie müssen den Schlüssel eingeben.</translation>
    </message>
</context>
<context>
    <name>TAccountTry</name>
    <message>
        <source>over TLS to %s:%d</source>
        <translation>über TLS an %s:%d</translation>
    </message>
    <message>
        <source>over plain HTTP to %s:%d</source>
        <translation>unverschlüsselt über HTTP an %s:%d</translation>
    </message>
    <message>
        <source>The account names several hosts. Only the first, %s, is tried, so that the others stay as they are.</source>
        <translation>Das Konto nennt mehrere Hosts. Nur der erste, %s, wird versucht, damit die anderen bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>%s has no address in DNS: %s.</source>
        <translation>%s hat keine Adresse im DNS: %s.</translation>
    </message>
    <message>
        <source>%s has the address %s in DNS.</source>
        <translation>%s hat im DNS die Adresse %s.</translation>
    </message>
    <message>
        <source>The request of %s carries no address: the provider takes the address the request comes from, this computer&apos;s, and %s will point there until the router&apos;s next update. Send it all the same?</source>
        <translation>Die Anfrage von %s enthält keine Adresse: Der Anbieter nimmt die Adresse, von der die Anfrage kommt, die dieses Computers, und %s zeigt bis zur nächsten Aktualisierung durch den Router dorthin. Trotzdem senden?</translation>
    </message>
    <message>
        <source>The provider held another address than DNS showed, for example while a cache still gave the old one: %s now points to %s, the address that was sent. If that is not the router&apos;s address, send the router&apos;s: its script skips an address that has not changed since its last update, so it would not mend this by itself until its address changes.</source>
        <translation>Der Anbieter hatte eine andere Adresse, als das DNS zeigte, etwa weil ein Zwischenspeicher noch die alte lieferte: %s zeigt jetzt auf %s, die gesendete Adresse. Ist das nicht die Adresse des Routers, senden Sie die des Routers: Sein Skript überspringt eine Adresse, die sich seit seiner letzten Aktualisierung nicht geändert hat, und behebt das daher von selbst erst, wenn sich seine Adresse ändert.</translation>
    </message>
    <message>
        <source>%s will point to %s until the router&apos;s next update.</source>
        <translation>%s zeigt bis zur nächsten Aktualisierung durch den Router auf %s.</translation>
    </message>
    <message>
        <source>The address to send must be an IPv4 address, such as 192.0.2.1, as the router sends its own.</source>
        <translation>Die zu sendende Adresse muss eine IPv4-Adresse sein, etwa 192.0.2.1, wie der Router seine eigene sendet.</translation>
    </message>
    <message>
        <source>%s answers an unchanged address as it answers a new one, so this reply does not tell whether the address changed: %s now points to %s, the address that was sent.</source>
        <translation>%s beantwortet eine unveränderte Adresse wie eine neue, daher sagt diese Antwort nicht, ob sich die Adresse geändert hat: %s zeigt jetzt auf %s, die gesendete Adresse.</translation>
    </message>
    <message>
        <source>the password crosses the network in clear, and anyone on the way can read it</source>
        <translation>das Passwort geht im Klartext durchs Netz, und jeder auf dem Weg kann es lesen</translation>
    </message>
    <message>
        <source>the token crosses the network in clear, and anyone on the way can read it</source>
        <translation>das Token geht im Klartext durchs Netz, und jeder auf dem Weg kann es lesen</translation>
    </message>
    <message>
        <source>the key crosses the network in clear, and anyone on the way can read it</source>
        <translation>der Schlüssel geht im Klartext durchs Netz, und jeder auf dem Weg kann ihn lesen</translation>
    </message>
    <message>
        <source>%s takes the update over plain HTTP only: %s. Send it all the same?</source>
        <translation>%s nimmt die Aktualisierung nur unverschlüsselt über HTTP an: %s. Trotzdem senden?</translation>
    </message>
    <message>
        <source>%s takes the update over plain HTTP only: %s. Give --plain-http to send it so.</source>
        <translation>%s nimmt die Aktualisierung nur unverschlüsselt über HTTP an: %s. Geben Sie --plain-http an, um sie so zu senden.</translation>
    </message>
    <message>
        <source>What %s takes, and where to find it: %s</source>
        <translation>Was %s nimmt und wo es zu finden ist: %s</translation>
    </message>
</context>
<context>
    <name>TBwFileWriter</name>
    <message>
        <source>Cannot write file %s: it belongs to %s, and other users may change its folder %s, so it may have been put there to catch the script. Remove it, or write the script into a folder that only you can change.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Sie gehört %s, und andere Benutzer dürfen ihren Ordner %s ändern; sie könnte also dort abgelegt worden sein, um das Skript abzufangen. Entfernen Sie sie, oder schreiben Sie das Skript in einen Ordner, den nur Sie ändern können.</translation>
    </message>
    <message>
        <source>Cannot write file %s: it has other names (hard links), and other users may change its folder %s. Remove it, or write the script into a folder that only you can change.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Sie hat weitere Namen (harte Verknüpfungen), und andere Benutzer dürfen ihren Ordner %s ändern. Entfernen Sie sie, oder schreiben Sie das Skript in einen Ordner, den nur Sie ändern können.</translation>
    </message>
    <message>
        <source>Cannot write file %s: no new file can be made in the folder %s (%s). The script is always written as a new file: choose a folder where you may create files.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Im Ordner %s kann keine neue Datei angelegt werden (%s). Das Skript wird immer als neue Datei geschrieben: Wählen Sie einen Ordner, in dem Sie Dateien anlegen dürfen.</translation>
    </message>
    <message>
        <source>Cannot write file %s (%s), and its old content could not be put back either: the file may be damaged. Check the disk, then save again.</source>
        <translation>Die Datei %s kann nicht geschrieben werden (%s), und auch ihr alter Inhalt konnte nicht wiederhergestellt werden: Die Datei ist womöglich beschädigt. Prüfen Sie den Datenträger und speichern Sie dann erneut.</translation>
    </message>
</context>
<context>
    <name>TCommandLine</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Nach „%1“ fehlt der Wert.</translation>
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
        <source>--check and --write-script cannot be given together.</source>
        <translation>--check und --write-script können nicht zusammen angegeben werden.</translation>
    </message>
    <message>
        <source>Only one FILE can be given.</source>
        <translation>Es kann nur eine FILE angegeben werden.</translation>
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
        <source>could not load provider data: there is no dyndns.conf in any of these places:
  %1
Name one with --providers.</source>
        <translation>Anbieterdaten konnten nicht geladen werden: An keinem dieser Orte gibt es eine dyndns.conf:
  %1
Geben Sie eine mit --providers an.</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>Warnung: </translation>
    </message>
    <message>
        <source>Check FILE without the window: print each account as &quot;host.domain provider&quot; and below it, indented, how the router will send the request (over TLS or plain HTTP), the request itself, with *** for the password and the secret, and how the provider&apos;s replies are judged; then every problem that would stop Save or Generate Script, and warnings, which do not change the exit status: what the window warns of on opening FILE, and single quotes in values.</source>
        <translation>FILE ohne das Fenster prüfen: jedes Konto als „host.domain provider“ ausgeben und darunter, eingerückt, wie der Router die Anfrage senden wird (über TLS oder unverschlüsselt über HTTP), die Anfrage selbst, mit *** für Passwort und Geheimnis, und wie die Antworten des Anbieters beurteilt werden; dann jedes Problem, das Speichern oder Skript erzeugen verhindern würde, und Warnungen, die den Exit-Status nicht ändern: wovor das Fenster beim Öffnen von FILE warnt, und einfache Anführungszeichen in Werten.</translation>
    </message>
    <message>
        <source>Write the update script for the accounts of FILE to OUT without the window, as Generate Script does: with the same checks, and readable, writable and executable by its owner only. What --check refuses it refuses too, and it tells the same problems and warnings.</source>
        <translation>Das Aktualisierungsskript für die Konten von FILE ohne das Fenster nach OUT schreiben, wie Skript erzeugen es tut: mit denselben Prüfungen, und nur für seinen Eigentümer lesbar, schreibbar und ausführbar. Was --check ablehnt, lehnt es ebenfalls ab, und es meldet dieselben Probleme und Warnungen.</translation>
    </message>
    <message>
        <source>Kalmora edits the dynamic-DNS accounts in the package file of a Norrik router
(dyndns.txt) and writes the router&apos;s update script.

Without --check, --write-script or --try it opens its window on FILE, or asks
for a file when none is given. --check, --write-script and --try need no
display; they end with exit status 0 on success and 1 otherwise, each problem
on standard error.

Qt&apos;s own options, such as -style NAME, -platform NAME and -reverse, are taken
as in every Qt program.</source>
        <translation>Kalmora bearbeitet die DynDNS-Konten in der Paketdatei eines Norrik-Routers
(dyndns.txt) und schreibt das Aktualisierungsskript des Routers.

Ohne --check, --write-script oder --try öffnet es sein Fenster mit FILE oder
fragt nach einer Datei. --check, --write-script und --try brauchen keine
Anzeige und enden mit Status 0 bei Erfolg, sonst mit 1, jedes Problem auf der
Standardfehlerausgabe.

Qts eigene Optionen wie -style NAME, -platform NAME und -reverse gelten wie in
jedem Qt-Programm.</translation>
    </message>
    <message>
        <source>Try account N of FILE from this computer, as the window&apos;s Try does: look its name up in DNS (of a host list the first), send the router&apos;s request with the address the name has, so that nothing moves, over TLS where the provider allows it, and print the verdict on the reply, what to do about it and the reply itself. Exit status 0 when the verdict is &quot;updated&quot;, &quot;unchanged&quot; or &quot;accepted&quot;.</source>
        <translation>Konto N aus FILE von diesem Computer aus versuchen, wie Versuchen im Fenster: seinen Namen im DNS nachschlagen (bei einer Host-Liste den ersten), die Anfrage des Routers mit der Adresse senden, die der Name hat, sodass sich nichts bewegt, über TLS, wo der Anbieter es erlaubt, und das Urteil über die Antwort ausgeben, was zu tun ist und die Antwort selbst. Status 0, wenn das Urteil &quot;updated&quot;, &quot;unchanged&quot; oder &quot;accepted&quot; lautet.</translation>
    </message>
    <message>
        <source>With --try: send ADDRESS instead of the address the name has in DNS, or where it has none. The name will point there until the router&apos;s next update.</source>
        <translation>Mit --try: ADDRESS senden statt der Adresse, die der Name im DNS hat, oder wo er keine hat. Der Name zeigt bis zur nächsten Aktualisierung durch den Router dorthin.</translation>
    </message>
    <message>
        <source>With --try: send the request of a provider that takes no TLS, over plain HTTP, where the password crosses the network in clear.</source>
        <translation>Mit --try: die Anfrage eines Anbieters ohne TLS unverschlüsselt über HTTP senden, wobei das Passwort im Klartext durchs Netz geht.</translation>
    </message>
    <message>
        <source>With --check, --write-script or --try: read the provider definitions from PATH instead of the dyndns.conf that the window would find.</source>
        <translation>Mit --check, --write-script oder --try: die Anbieterdefinitionen aus PATH lesen statt aus der dyndns.conf, die das Fenster finden würde.</translation>
    </message>
    <message>
        <source>--try cannot be given with --check or --write-script.</source>
        <translation>--try kann nicht zusammen mit --check oder --write-script angegeben werden.</translation>
    </message>
    <message>
        <source>--check, --write-script and --try need the FILE to read.</source>
        <translation>--check, --write-script und --try brauchen die zu lesende FILE.</translation>
    </message>
    <message>
        <source>--providers goes with --check, --write-script or --try only.</source>
        <translation>--providers gilt nur zusammen mit --check, --write-script oder --try.</translation>
    </message>
    <message>
        <source>--address and --plain-http go with --try only.</source>
        <translation>--address und --plain-http gelten nur zusammen mit --try.</translation>
    </message>
    <message>
        <source>--try takes the number of an account, 1 for the first.</source>
        <translation>--try nimmt die Nummer eines Kontos, 1 für das erste.</translation>
    </message>
    <message>
        <source>The request of %1 carries no address: the provider would take this computer&apos;s, and %2 would point there until the router&apos;s next update. Try it in the window, which asks first.</source>
        <translation>Die Anfrage von %1 enthält keine Adresse: Der Anbieter nähme die dieses Computers, und %2 zeigte bis zur nächsten Aktualisierung durch den Router dorthin. Versuchen Sie es im Fenster, das vorher fragt.</translation>
    </message>
    <message>
        <source>Give the address to send with --address.</source>
        <translation>Geben Sie die zu sendende Adresse mit --address an.</translation>
    </message>
    <message>
        <source>The network said: %1</source>
        <translation>Das Netz meldete: %1</translation>
    </message>
    <message>
        <source>The file holds no account to try.</source>
        <translation>Die Datei enthält kein Konto, das sich versuchen ließe.</translation>
    </message>
    <message>
        <source>There is no account %1: the file holds accounts 1 to %2.</source>
        <translation>Es gibt kein Konto %1: Die Datei enthält die Konten 1 bis %2.</translation>
    </message>
</context>
<context>
    <name>TDisplayGuard</name>
    <message>
        <source>kalmora: cannot open a window: no display could be reached. --check and --write-script need none.</source>
        <translation>kalmora: Es kann kein Fenster geöffnet werden: Keine Anzeige ist erreichbar. --check und --write-script brauchen keine.</translation>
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
    <message>
        <source>%s entry for provider %s invalid: it holds the control character %s, which the update script cannot carry.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Er enthält das Steuerzeichen %s, das das Aktualisierungsskript nicht tragen kann.</translation>
    </message>
    <message>
        <source>%sURL entry for provider %s invalid, must be a request target of printable ASCII characters without spaces.</source>
        <translation>Eintrag %sURL für Anbieter %s ungültig, er muss ein Anfrageziel aus druckbaren ASCII-Zeichen ohne Leerzeichen sein.</translation>
    </message>
    <message>
        <source>%sTLS entry for provider %s invalid, must be yes, prefer or no.</source>
        <translation>Eintrag %sTLS für Anbieter %s ungültig, er muss yes, prefer oder no sein.</translation>
    </message>
    <message>
        <source>%sTLS_PORT entry for provider %s invalid, must be &gt;0.</source>
        <translation>Eintrag %sTLS_PORT für Anbieter %s ungültig, er muss &gt;0 sein.</translation>
    </message>
    <message>
        <source>%sTLS_PORT entry for provider %s invalid, must be &lt;=65535.</source>
        <translation>Eintrag %sTLS_PORT für Anbieter %s ungültig, er muss &lt;=65535 sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid, must be each, first or any.</source>
        <translation>Eintrag %s für Anbieter %s ungültig, er muss each, first oder any sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: it holds an empty pattern, which would match every line. Separate the patterns by single | characters.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Er enthält ein leeres Muster, das auf jede Zeile passen würde. Trennen Sie die Muster durch je ein Zeichen |.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: a pattern holds a byte outside printable ASCII, which the update script cannot match the same way.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Ein Muster enthält ein Byte außerhalb des druckbaren ASCII, das das Aktualisierungsskript nicht ebenso vergleichen kann.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: a pattern begins or ends with a space, which the lines of a reply are not compared with.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Ein Muster beginnt oder endet mit einem Leerzeichen, mit dem die Zeilen einer Antwort nicht verglichen werden.</translation>
    </message>
    <message>
        <source>%sNAMES entry for provider %s invalid, must be list or one.</source>
        <translation>Eintrag %sNAMES für Anbieter %s ungültig, er muss list oder one sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: it holds the control character %s, which the window does not show.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Er enthält das Steuerzeichen %s, das das Fenster nicht zeigt.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid, must be user name, e-mail address, account ID, full host name or none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig, er muss user name, e-mail address, account ID, full host name oder none sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: the request sends the user name, in ${DYNDNS_USER} or as Basic authentication, so it cannot be none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Die Anfrage sendet den Benutzernamen, in ${DYNDNS_USER} oder als Basic-Authentifizierung, er kann also nicht none sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: the request sends no user name, neither in ${DYNDNS_USER} nor as Basic authentication, so it must be none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Die Anfrage sendet keinen Benutzernamen, weder in ${DYNDNS_USER} noch als Basic-Authentifizierung, er muss also none sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid, must be password, token, key or none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig, er muss password, token, key oder none sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: the request sends the password, in ${DYNDNS_PASSWORD} or as Basic authentication, so it cannot be none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Die Anfrage sendet das Passwort, in ${DYNDNS_PASSWORD} oder als Basic-Authentifizierung, er kann also nicht none sein.</translation>
    </message>
    <message>
        <source>%s entry for provider %s invalid: the request sends no password, neither in ${DYNDNS_PASSWORD} nor as Basic authentication, so it must be none.</source>
        <translation>Eintrag %s für Anbieter %s ungültig: Die Anfrage sendet kein Passwort, weder in ${DYNDNS_PASSWORD} noch als Basic-Authentifizierung, er muss also none sein.</translation>
    </message>
</context>
<context>
    <name>TDynDnsScript</name>
    <message>
        <source>over TLS to %s, else plain HTTP to %s</source>
        <translation>über TLS an %s, sonst unverschlüsselt an %s</translation>
    </message>
    <message>
        <source>over TLS only</source>
        <translation>nur über TLS</translation>
    </message>
    <message>
        <source>plain HTTP to %s</source>
        <translation>unverschlüsselt über HTTP an %s</translation>
    </message>
</context>
<context>
    <name>TNameCheck</name>
    <message>
        <source>The hostname is empty.</source>
        <translation>Der Hostname ist leer.</translation>
    </message>
    <message>
        <source>The domain is empty.</source>
        <translation>Die Domain ist leer.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; has an empty name in its list; the names are separated by single commas.</source>
        <translation>Der Hostname „%s“ hat einen leeren Namen in seiner Liste; die Namen werden durch einzelne Kommas getrennt.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; holds a name of %d characters; a name holds at most 253.</source>
        <translation>Der Hostname „%s“ enthält einen Namen aus %d Zeichen; ein Name hat höchstens 253.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; holds a name of %d characters; a name holds at most 253.</source>
        <translation>Die Domain „%s“ enthält einen Namen aus %d Zeichen; ein Name hat höchstens 253.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; has an empty part: a dot at its start or end, or two dots together.</source>
        <translation>Der Hostname „%s“ hat einen leeren Teil: einen Punkt am Anfang oder Ende oder zwei Punkte hintereinander.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; has an empty part: a dot at its start or end, or two dots together.</source>
        <translation>Die Domain „%s“ hat einen leeren Teil: einen Punkt am Anfang oder Ende oder zwei Punkte hintereinander.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; has a part of %d characters between its dots; a part holds at most 63.</source>
        <translation>Der Hostname „%s“ hat zwischen seinen Punkten einen Teil aus %d Zeichen; ein Teil hat höchstens 63.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; has a part of %d characters between its dots; a part holds at most 63.</source>
        <translation>Die Domain „%s“ hat zwischen ihren Punkten einen Teil aus %d Zeichen; ein Teil hat höchstens 63.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; contains &quot;%s&quot;, a letter outside ASCII; providers take a name only in its ASCII form: write &quot;%s&quot;.</source>
        <translation>Der Hostname „%s“ enthält „%s“, einen Buchstaben außerhalb von ASCII; Anbieter nehmen einen Namen nur in seiner ASCII-Form: Schreiben Sie „%s“.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; contains &quot;%s&quot;, a letter outside ASCII; providers take a name only in its ASCII form: write &quot;%s&quot;.</source>
        <translation>Die Domain „%s“ enthält „%s“, einen Buchstaben außerhalb von ASCII; Anbieter nehmen einen Namen nur in seiner ASCII-Form: Schreiben Sie „%s“.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; contains &quot;%s&quot;, a letter outside ASCII; providers take a name only in its ASCII form, whose parts outside ASCII begin with &quot;xn--&quot;.</source>
        <translation>Der Hostname „%s“ enthält „%s“, einen Buchstaben außerhalb von ASCII; Anbieter nehmen einen Namen nur in seiner ASCII-Form, deren Teile außerhalb von ASCII mit „xn--“ beginnen.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; contains &quot;%s&quot;, a letter outside ASCII; providers take a name only in its ASCII form, whose parts outside ASCII begin with &quot;xn--&quot;.</source>
        <translation>Die Domain „%s“ enthält „%s“, einen Buchstaben außerhalb von ASCII; Anbieter nehmen einen Namen nur in seiner ASCII-Form, deren Teile außerhalb von ASCII mit „xn--“ beginnen.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; contains a &quot;*&quot; that does not stand alone or as the first part (&quot;*.home&quot;).</source>
        <translation>Der Hostname „%s“ enthält ein „*“, das weder allein noch als erster Teil steht („*.home“).</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; contains a space; a domain holds letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot; only.</source>
        <translation>Die Domain „%s“ enthält ein Leerzeichen; eine Domain besteht nur aus Buchstaben, Ziffern, „-“, „_“ und „.“.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; contains &quot;%s&quot;; a domain holds letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot; only.</source>
        <translation>Die Domain „%s“ enthält „%s“; eine Domain besteht nur aus Buchstaben, Ziffern, „-“, „_“ und „.“.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; has a part that begins or ends with &quot;-&quot;; a part between dots begins and ends with a letter, a digit or &quot;_&quot;.</source>
        <translation>Der Hostname „%s“ hat einen Teil, der mit „-“ beginnt oder endet; ein Teil zwischen Punkten beginnt und endet mit einem Buchstaben, einer Ziffer oder „_“.</translation>
    </message>
    <message>
        <source>The domain &quot;%s&quot; has a part that begins or ends with &quot;-&quot;; a part between dots begins and ends with a letter, a digit or &quot;_&quot;.</source>
        <translation>Die Domain „%s“ hat einen Teil, der mit „-“ beginnt oder endet; ein Teil zwischen Punkten beginnt und endet mit einem Buchstaben, einer Ziffer oder „_“.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; contains a space. A hostname holds letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot;; it may also be &quot;@&quot; (the domain itself) or &quot;*&quot;, begin with &quot;*.&quot; (a wildcard), or list such names separated by commas.</source>
        <translation>Der Hostname „%s“ enthält ein Leerzeichen. Ein Hostname besteht aus Buchstaben, Ziffern, „-“, „_“ und „.“; er darf auch „@“ (die Domain selbst) oder „*“ sein, mit „*.“ beginnen (ein Platzhalter) oder mehrere solche Namen durch Kommas getrennt aufzählen.</translation>
    </message>
    <message>
        <source>The hostname &quot;%s&quot; contains &quot;%s&quot;. A hostname holds letters, digits, &quot;-&quot;, &quot;_&quot; and &quot;.&quot;; it may also be &quot;@&quot; (the domain itself) or &quot;*&quot;, begin with &quot;*.&quot; (a wildcard), or list such names separated by commas.</source>
        <translation>Der Hostname „%s“ enthält „%s“. Ein Hostname besteht aus Buchstaben, Ziffern, „-“, „_“ und „.“; er darf auch „@“ (die Domain selbst) oder „*“ sein, mit „*.“ beginnen (ein Platzhalter) oder mehrere solche Namen durch Kommas getrennt aufzählen.</translation>
    </message>
</context>
<context>
    <name>TNameLookup</name>
    <message>
        <source>it has no IPv4 address</source>
        <translation>er hat keine IPv4-Adresse</translation>
    </message>
    <message>
        <source>the lookup took longer than 20 seconds</source>
        <translation>das Nachschlagen dauerte länger als 20 Sekunden</translation>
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
    <name>TPinnedFile</name>
    <message>
        <source>Cannot open file %s: the symbolic link %s belongs to %s and lies in %s, a folder that everyone may write to, so it is not followed. Give the name of the file it points to, or remove the link.</source>
        <translation>Die Datei %s kann nicht geöffnet werden: Die symbolische Verknüpfung %s gehört %s und liegt in %s, einem Ordner, in den jeder schreiben darf; ihr wird daher nicht gefolgt. Geben Sie den Namen der Datei an, auf die sie zeigt, oder entfernen Sie die Verknüpfung.</translation>
    </message>
    <message>
        <source>Cannot write file %s: the symbolic link %s belongs to %s and lies in %s, a folder that everyone may write to, so it is not followed. Give the name of the file it points to, or remove the link.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Die symbolische Verknüpfung %s gehört %s und liegt in %s, einem Ordner, in den jeder schreiben darf; ihr wird daher nicht gefolgt. Geben Sie den Namen der Datei an, auf die sie zeigt, oder entfernen Sie die Verknüpfung.</translation>
    </message>
    <message>
        <source>Cannot write file %s: the symbolic link %s lies in %s, a folder that other users may change, so the script is not written through it. Give the name of the file it points to, or write the script into a folder that only you can change.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Die symbolische Verknüpfung %s liegt in %s, einem Ordner, den andere Benutzer ändern dürfen; das Skript wird daher nicht über sie geschrieben. Geben Sie den Namen der Datei an, auf die sie zeigt, oder schreiben Sie das Skript in einen Ordner, den nur Sie ändern können.</translation>
    </message>
    <message>
        <source>Cannot write file %s: the symbolic link %s belongs to %s and leads to %s, which does not exist. As root, Kalmora follows another user&apos;s link only to a file or folder of that user&apos;s. Give the name of the file it points to, or remove the link.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Die symbolische Verknüpfung %s gehört %s und führt zu %s, das es nicht gibt. Als root folgt Kalmora der Verknüpfung eines anderen Benutzers nur zu einer Datei oder einem Ordner dieses Benutzers. Geben Sie den Namen der Datei an, auf die sie zeigt, oder entfernen Sie die Verknüpfung.</translation>
    </message>
    <message>
        <source>Cannot open file %s: the symbolic link %s belongs to %s, but %s, where it leads, belongs to %s. As root, Kalmora follows another user&apos;s link only to a file or folder of that user&apos;s. Give the name of the file it points to, or remove the link.</source>
        <translation>Die Datei %s kann nicht geöffnet werden: Die symbolische Verknüpfung %s gehört %s, aber %s, wohin sie führt, gehört %s. Als root folgt Kalmora der Verknüpfung eines anderen Benutzers nur zu einer Datei oder einem Ordner dieses Benutzers. Geben Sie den Namen der Datei an, auf die sie zeigt, oder entfernen Sie die Verknüpfung.</translation>
    </message>
    <message>
        <source>Cannot write file %s: the symbolic link %s belongs to %s, but %s, where it leads, belongs to %s. As root, Kalmora follows another user&apos;s link only to a file or folder of that user&apos;s. Give the name of the file it points to, or remove the link.</source>
        <translation>Die Datei %s kann nicht geschrieben werden: Die symbolische Verknüpfung %s gehört %s, aber %s, wohin sie führt, gehört %s. Als root folgt Kalmora der Verknüpfung eines anderen Benutzers nur zu einer Datei oder einem Ordner dieses Benutzers. Geben Sie den Namen der Datei an, auf die sie zeigt, oder entfernen Sie die Verknüpfung.</translation>
    </message>
</context>
<context>
    <name>TQtText</name>
    <message>
        <source>The file name %1 cannot be used: where it shows \ufffd, a character stands for bytes that were lost when the name was read, so it could name another file. Rename the file, or give its name on the command line.</source>
        <translation>Der Dateiname %1 kann nicht verwendet werden: Wo er \ufffd zeigt, steht ein Zeichen für Bytes, die beim Lesen des Namens verloren gingen; er könnte daher eine andere Datei bezeichnen. Benennen Sie die Datei um, oder geben Sie ihren Namen auf der Befehlszeile an.</translation>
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
    <message>
        <source>Kalmora for %1</source>
        <translation>Kalmora für %1</translation>
    </message>
</context>
<context>
    <name>TReplyVerdict</name>
    <message>
        <source>The provider already had this address, so nothing changed. Nothing to do; but sending an unchanged address again and again counts as abuse with some providers.</source>
        <translation>Der Anbieter hatte diese Adresse schon, also hat sich nichts geändert. Nichts zu tun; aber eine unveränderte Adresse wieder und wieder zu senden, gilt bei manchen Anbietern als Missbrauch.</translation>
    </message>
    <message>
        <source>The provider took the new address. Nothing to do.</source>
        <translation>Der Anbieter hat die neue Adresse übernommen. Nichts zu tun.</translation>
    </message>
    <message>
        <source>The provider accepted the update (HTTP status %d). Its definition has no reply rules, so whether the address changed is not known.</source>
        <translation>Der Anbieter hat die Aktualisierung angenommen (HTTP-Status %d). Seine Definition hat keine Antwortregeln, daher ist nicht bekannt, ob sich die Adresse geändert hat.</translation>
    </message>
    <message>
        <source>The provider asks to wait: it is busy, or in maintenance, or had too many updates in a short time. The update is tried again later; if this goes on for hours, see whether the provider reports a problem.</source>
        <translation>Der Anbieter bittet zu warten: Er ist ausgelastet oder in Wartung, oder er hatte zu viele Aktualisierungen in kurzer Zeit. Die Aktualisierung wird später erneut versucht; dauert das Stunden an, sehen Sie nach, ob der Anbieter eine Störung meldet.</translation>
    </message>
    <message>
        <source>The provider&apos;s server failed (HTTP status %d). The update is tried again later; nothing to do unless this goes on.</source>
        <translation>Der Server des Anbieters hatte einen Fehler (HTTP-Status %d). Die Aktualisierung wird später erneut versucht; nichts zu tun, solange das nicht andauert.</translation>
    </message>
    <message>
        <source>No reply came: the server could not be reached, or it sent nothing that begins like an HTTP reply. Right after the connection comes up its DNS is often not ready yet, so the update is tried again. If this goes on, check the provider&apos;s host and port in its definition.</source>
        <translation>Es kam keine Antwort: Der Server war nicht erreichbar, oder er sandte nichts, das wie eine HTTP-Antwort beginnt. Gleich nach dem Aufbau der Verbindung ist deren DNS oft noch nicht bereit, daher wird die Aktualisierung erneut versucht. Dauert das an, prüfen Sie Host und Port des Anbieters in seiner Definition.</translation>
    </message>
    <message>
        <source>The server did not finish its reply within 20 seconds. The update is tried again later.</source>
        <translation>Der Server hat seine Antwort nicht innerhalb von 20 Sekunden beendet. Die Aktualisierung wird später erneut versucht.</translation>
    </message>
    <message>
        <source>The update over TLS failed: there was no connection, or the server&apos;s certificate did not verify against the router&apos;s CA bundle. The update is tried again; if this goes on, bring the router&apos;s CA certificates and its clock up to date.</source>
        <translation>Die Aktualisierung über TLS ist fehlgeschlagen: Es kam keine Verbindung zustande, oder das Zertifikat des Servers ließ sich mit den CA-Zertifikaten des Routers nicht bestätigen. Die Aktualisierung wird erneut versucht; dauert das an, bringen Sie die CA-Zertifikate und die Uhr des Routers auf den neuesten Stand.</translation>
    </message>
    <message>
        <source>The server sent the request elsewhere (HTTP status %d), often to HTTPS, and did not update the address. Let the provider&apos;s definition ask for TLS (REQUEST_TLS &apos;yes&apos; or &apos;prefer&apos;), or correct its REQUEST_HOST or REQUEST_URL.</source>
        <translation>Der Server hat die Anfrage anderswohin verwiesen (HTTP-Status %d), oft auf HTTPS, und die Adresse nicht aktualisiert. Lassen Sie die Definition des Anbieters TLS verlangen (REQUEST_TLS &apos;yes&apos; oder &apos;prefer&apos;), oder korrigieren Sie ihr REQUEST_HOST oder REQUEST_URL.</translation>
    </message>
    <message>
        <source>The reply is none that the provider&apos;s reply rules know, so whether the address was updated is not known. Read the reply; the provider&apos;s definition may lack a rule for it.</source>
        <translation>Die Antwort ist keine, die die Antwortregeln des Anbieters kennen, daher ist nicht bekannt, ob die Adresse aktualisiert wurde. Lesen Sie die Antwort; vielleicht fehlt der Definition des Anbieters eine Regel dafür.</translation>
    </message>
    <message>
        <source>Nothing was sent: the router had no address to send. It sends one when the connection comes up with an address.</source>
        <translation>Es wurde nichts gesendet: Der Router hatte keine Adresse zu senden. Er sendet eine, sobald die Verbindung mit einer Adresse zustande kommt.</translation>
    </message>
    <message>
        <source>Nothing was sent: the provider takes updates over TLS only, and the router has no openssl or no CA bundle. Install both on the router.</source>
        <translation>Es wurde nichts gesendet: Der Anbieter nimmt Aktualisierungen nur über TLS an, und dem Router fehlt openssl oder eine Sammlung von CA-Zertifikaten. Installieren Sie beides auf dem Router.</translation>
    </message>
    <message>
        <source>The provider refused the update (HTTP status %d). Check the account&apos;s values and the provider&apos;s definition; the reply may say more. Then generate the script again.</source>
        <translation>Der Anbieter hat die Aktualisierung abgelehnt (HTTP-Status %d). Prüfen Sie die Werte des Kontos und die Definition des Anbieters; die Antwort sagt vielleicht mehr. Erzeugen Sie dann das Skript erneut.</translation>
    </message>
    <message>
        <source>The provider refused the update; its reply says why. Correct the account or the provider&apos;s definition, then generate the script again.</source>
        <translation>Der Anbieter hat die Aktualisierung abgelehnt; seine Antwort sagt, warum. Korrigieren Sie das Konto oder die Definition des Anbieters und erzeugen Sie dann das Skript erneut.</translation>
    </message>
    <message>
        <source>The provider knows no such name in this account. Check the host name and the domain, and that the name belongs to the account of this user name; then generate the script again.</source>
        <translation>Der Anbieter kennt keinen solchen Namen in diesem Konto. Prüfen Sie Hostname und Domain, und dass der Name zum Konto dieses Benutzernamens gehört; erzeugen Sie dann das Skript erneut.</translation>
    </message>
    <message>
        <source>The provider refused the user name or the password. Check both; a provider that works with a token takes it as the password. Then generate the script again.</source>
        <translation>Der Anbieter hat den Benutzernamen oder das Passwort abgelehnt. Prüfen Sie beides; ein Anbieter, der mit einem Token arbeitet, nimmt es als Passwort. Erzeugen Sie dann das Skript erneut.</translation>
    </message>
    <message>
        <source>The provider has blocked the name or the account, often for too many updates. Settle it with the provider before the next update.</source>
        <translation>Der Anbieter hat den Namen oder das Konto gesperrt, oft wegen zu vieler Aktualisierungen. Klären Sie das mit dem Anbieter vor der nächsten Aktualisierung.</translation>
    </message>
</context>
<context>
    <name>TSaveLock</name>
    <message>
        <source>Cannot save file %s: another program is saving it right now. Save again in a moment; Kalmora then asks before it overwrites what that program saved.</source>
        <translation>Die Datei %s kann nicht gespeichert werden: Ein anderes Programm speichert sie gerade. Speichern Sie gleich noch einmal; Kalmora fragt dann, bevor es überschreibt, was jenes Programm gespeichert hat.</translation>
    </message>
</context>
<context>
    <name>TSaveNotes</name>
    <message>
        <source>The file %s has been written, but it may not be on disk for good yet: its folder could not be synced (%s). Until the system has written it out, a power cut could bring back the old content.</source>
        <translation>Die Datei %s wurde geschrieben, ist aber womöglich noch nicht dauerhaft auf dem Datenträger: Ihr Ordner konnte nicht synchronisiert werden (%s). Bis das System sie ausgeschrieben hat, könnte ein Stromausfall den alten Inhalt zurückbringen.</translation>
    </message>
    <message>
        <source>The file %s was saved as a new file of yours, open to you alone: its name no longer held the file that Kalmora opened, which belonged to %s, and only root may give a new file to another user or to a group one is not in. Give access back with chmod or setfacl where it is needed.</source>
        <translation>Die Datei %s wurde als neue Datei gespeichert, die Ihnen gehört und nur Ihnen offensteht: Ihr Name bezeichnete nicht mehr die Datei, die Kalmora geöffnet hatte und die %s gehörte, und nur root darf eine neue Datei einem anderen Benutzer oder einer Gruppe geben, der man nicht angehört. Geben Sie Zugriff mit chmod oder setfacl zurück, wo er nötig ist.</translation>
    </message>
    <message>
        <source>The file %s began with a byte-order mark (the bytes EF BB BF that some editors put at the start of a UTF-8 file). It has been written without it, so that the router&apos;s shell reads its first line as Kalmora does.</source>
        <translation>Die Datei %s begann mit einer Byte-Order-Mark (den Bytes EF BB BF, die manche Editoren an den Anfang einer UTF-8-Datei setzen). Sie wurde ohne sie geschrieben, damit die Shell des Routers ihre erste Zeile so liest wie Kalmora.</translation>
    </message>
</context>
<context>
    <name>TScriptOutput</name>
    <message>
        <source>The script cannot be written to %s: that is the package file %s, which the script is made from. Choose another name for the script.</source>
        <translation>Das Skript kann nicht nach %s geschrieben werden: Das ist die Paketdatei %s, aus der das Skript entsteht. Wählen Sie einen anderen Namen für das Skript.</translation>
    </message>
    <message>
        <source>The script cannot be written to %s: that is the provider definitions %s, which the script is made from. Choose another name for the script.</source>
        <translation>Das Skript kann nicht nach %s geschrieben werden: Das sind die Anbieterdefinitionen %s, aus denen das Skript entsteht. Wählen Sie einen anderen Namen für das Skript.</translation>
    </message>
    <message>
        <source>The script cannot be written to %s: that is %s, which the script is made from. Choose another name for the script.</source>
        <translation>Das Skript kann nicht nach %s geschrieben werden: Das ist %s, woraus das Skript entsteht. Wählen Sie einen anderen Namen für das Skript.</translation>
    </message>
</context>
<context>
    <name>TUpdateSender</name>
    <message>
        <source>This request cannot be tried from here as the router sends it: its target holds characters that Qt&apos;s HTTP client would send otherwise.</source>
        <translation>Diese Anfrage lässt sich von hier aus nicht so versuchen, wie der Router sie sendet: Ihr Ziel enthält Zeichen, die der HTTP-Client von Qt anders senden würde.</translation>
    </message>
</context>
<context>
    <name>TUserNames</name>
    <message>
        <source>user %s</source>
        <translation>Benutzer %s</translation>
    </message>
    <message>
        <source>group %s</source>
        <translation>Gruppe %s</translation>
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
It comes without any warranty, as its licence says:</source>
        <translation>Kalmora %1
%2
Kalmora ist freie Software unter der MIT-Lizenz.
Es kommt ohne jede Gewährleistung, wie seine Lizenz sagt:</translation>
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
    <message>
        <source>No file is open. Open one with File, Open (Ctrl+O), or drop one onto this window.</source>
        <translation>Keine Datei ist geöffnet. Öffnen Sie eine mit Datei, Öffnen (Strg+O), oder ziehen Sie eine auf dieses Fenster.</translation>
    </message>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Neu laden</translation>
    </message>
    <message>
        <source>The file %1 could not be loaded again, so your changes are kept.
%2</source>
        <translation>Die Datei %1 konnte nicht erneut geladen werden; Ihre Änderungen bleiben daher erhalten.
%2</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>%1 gespeichert</translation>
    </message>
    <message>
        <source>The file %1 was removed after Kalmora opened it.
Save it anew with your changes?</source>
        <translation>Die Datei %1 wurde entfernt, nachdem Kalmora sie geöffnet hat.
Mit Ihren Änderungen neu speichern?</translation>
    </message>
    <message>
        <source>The file %1 is now a different file, owned by %2: another program put it in the place of the file that Kalmora opened.</source>
        <translation>Die Datei %1 ist jetzt eine andere Datei, die %2 gehört: Ein anderes Programm hat sie an die Stelle der Datei gesetzt, die Kalmora geöffnet hat.</translation>
    </message>
    <message>
        <source>The file %1 was changed by another program after Kalmora opened it.</source>
        <translation>Die Datei %1 wurde von einem anderen Programm geändert, nachdem Kalmora sie geöffnet hat.</translation>
    </message>
    <message>
        <source>Overwrite it with your changes, or reload it and drop your changes?</source>
        <translation>Mit Ihren Änderungen überschreiben, oder neu laden und Ihre Änderungen verwerfen?</translation>
    </message>
</context>
<context>
    <name>Tf_TryAccount</name>
    <message>
        <source>Try Account</source>
        <translation>Konto versuchen</translation>
    </message>
    <message>
        <source>Try sends the router&apos;s update of %1 from this computer, %2, to learn whether %3 takes the account. It moves nothing: it sends the address that %1 has in DNS now, so a good reply is &quot;unchanged&quot;. Nothing is written to any file, and nothing is kept once this window closes.</source>
        <translation>Versuchen sendet die Aktualisierung des Routers für %1 von diesem Computer aus, %2, um zu erfahren, ob %3 das Konto annimmt. Es bewegt nichts: Es sendet die Adresse, die %1 jetzt im DNS hat, daher lautet eine gute Antwort &quot;unchanged&quot;. Nichts wird in eine Datei geschrieben, und nichts bleibt, wenn dieses Fenster geschlossen ist.</translation>
    </message>
    <message>
        <source>Try sends the router&apos;s update of %1 from this computer, %2, to learn whether %3 takes the account. Its request carries no address, so the provider takes this computer&apos;s; Try asks before it sends. Nothing is written to any file, and nothing is kept once this window closes.</source>
        <translation>Versuchen sendet die Aktualisierung des Routers für %1 von diesem Computer aus, %2, um zu erfahren, ob %3 das Konto annimmt. Die Anfrage enthält keine Adresse, daher nimmt der Anbieter die dieses Computers; Versuchen fragt vor dem Senden. Nichts wird in eine Datei geschrieben, und nichts bleibt, wenn dieses Fenster geschlossen ist.</translation>
    </message>
    <message>
        <source>&amp;Address to send:</source>
        <translation>&amp;Adresse zum Senden:</translation>
    </message>
    <message>
        <source>Address to send</source>
        <translation>Adresse zum Senden</translation>
    </message>
    <message>
        <source>Reply</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>The provider&apos;s reply as it came</source>
        <translation>Die Antwort des Anbieters, wie sie kam</translation>
    </message>
    <message>
        <source>&amp;Send</source>
        <translation>&amp;Senden</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Abbre&amp;chen</translation>
    </message>
    <message>
        <source>Stops the lookup or the request that runs</source>
        <translation>Beendet das laufende Nachschlagen oder die laufende Anfrage</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>&amp;Details</translation>
    </message>
    <message>
        <source>Shows the provider&apos;s reply as it came</source>
        <translation>Zeigt die Antwort des Anbieters, wie sie kam</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>Looking up %1 in DNS…</source>
        <translation>%1 wird im DNS nachgeschlagen …</translation>
    </message>
    <message>
        <source>Type the address to send.</source>
        <translation>Geben Sie die zu sendende Adresse ein.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Send in &amp;clear</source>
        <translation>&amp;Unverschlüsselt senden</translation>
    </message>
    <message>
        <source>Sending the update %1…</source>
        <translation>Die Aktualisierung wird gesendet, %1 …</translation>
    </message>
    <message>
        <source>The network said: %1</source>
        <translation>Das Netz meldete: %1</translation>
    </message>
    <message>
        <source>Verdict: %1</source>
        <translation>Urteil: %1</translation>
    </message>
    <message>
        <source>No reply came.</source>
        <translation>Es kam keine Antwort.</translation>
    </message>
    <message>
        <source>the lookup was cancelled</source>
        <translation>das Nachschlagen wurde abgebrochen</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The request was stopped before its reply came; it may have reached the provider all the same.</source>
        <translation>Die Anfrage wurde beendet, bevor ihre Antwort kam; sie kann den Anbieter trotzdem erreicht haben.</translation>
    </message>
    <message>
        <source>Your unsaved changes to this account are used as typed; Try saves nothing.</source>
        <translation>Ihre ungespeicherten Änderungen an diesem Konto werden so verwendet, wie sie eingegeben sind; Versuchen speichert nichts.</translation>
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
        <source>&amp;Show</source>
        <comment>the secret</comment>
        <translation>Ze&amp;igen</translation>
    </message>
    <message>
        <source>Show secret</source>
        <translation>Geheimnis zeigen</translation>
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
        <source>could not load provider data: there is no dyndns.conf in any of these places, and none was chosen:
%1</source>
        <translation>Anbieterdaten konnten nicht geladen werden: An keinem dieser Orte gibt es eine dyndns.conf, und es wurde keine gewählt:
%1</translation>
    </message>
    <message>
        <source>Created the script %1</source>
        <translation>Skript %1 erzeugt</translation>
    </message>
    <message>
        <source>The script has been created successfully:
%1

You can now either transfer it directly to the &apos;/etc/ppp&apos; directory on the router or put it into the &apos;opt/etc/ppp&apos; directory of your Norrik installation and create a new boot floppy.</source>
        <translation>Das Skript wurde erfolgreich erzeugt:
%1

Sie können es jetzt entweder direkt in das Verzeichnis &apos;/etc/ppp&apos; auf dem Router übertragen oder es in das Verzeichnis &apos;opt/etc/ppp&apos; Ihrer Norrik-Installation legen und eine neue Bootdiskette erstellen.</translation>
    </message>
    <message>
        <source>No provider definitions were found: there is no dyndns.conf in any of these places:
%1

Choose the file in the next dialog.</source>
        <translation>Es wurden keine Anbieterdefinitionen gefunden: An keinem dieser Orte gibt es eine dyndns.conf:
%1

Wählen Sie die Datei im folgenden Dialog.</translation>
    </message>
    <message>
        <source>How the router sends the update</source>
        <translation>Wie der Router die Aktualisierung sendet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; (%2)</source>
        <translation>„%1“ (%2)</translation>
    </message>
    <message>
        <source>no provider chosen</source>
        <translation>kein Anbieter gewählt</translation>
    </message>
    <message>
        <source>You have changed the account %1.</source>
        <translation>Sie haben das Konto %1 geändert.</translation>
    </message>
    <message>
        <source>You have changed the account %1 to %2.</source>
        <translation>Sie haben das Konto %1 in %2 geändert.</translation>
    </message>
    <message>
        <source>Keep Edits takes your changes into the account; the next Save writes them. Discard Edits shows the account as it is stored. Cancel goes back to your changes.</source>
        <translation>Änderungen behalten übernimmt Ihre Änderungen in das Konto; das nächste Speichern schreibt sie. Änderungen verwerfen zeigt das Konto so, wie es gespeichert ist. Abbrechen kehrt zu Ihren Änderungen zurück.</translation>
    </message>
    <message>
        <source>&amp;Keep Edits</source>
        <translation>Änderungen &amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Discard Edits</source>
        <translation>Änderungen &amp;verwerfen</translation>
    </message>
    <message>
        <source>&amp;Keep the Quote</source>
        <translation>Anführungszeichen &amp;behalten</translation>
    </message>
    <message>
        <source>&amp;Edit the Field</source>
        <translation>Feld &amp;bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Save with Them</source>
        <translation>&amp;Mit ihnen speichern</translation>
    </message>
    <message>
        <source>&amp;Write the Script with Them</source>
        <translation>Skript mit ihnen &amp;schreiben</translation>
    </message>
    <message>
        <source>&amp;Edit Them First</source>
        <translation>Erst &amp;bearbeiten</translation>
    </message>
    <message>
        <source>Tr&amp;y</source>
        <translation>V&amp;ersuchen</translation>
    </message>
    <message>
        <source>Sends the selected account&apos;s update from this computer, to learn whether the provider takes it</source>
        <translation>Sendet die Aktualisierung des gewählten Kontos von diesem Computer aus, um zu erfahren, ob der Anbieter sie annimmt</translation>
    </message>
    <message>
        <source>DynDNS Entry Data</source>
        <translation>DynDNS-Eintragsdaten</translation>
    </message>
    <message>
        <source>&amp;Try Account…</source>
        <translation>Konto &amp;versuchen …</translation>
    </message>
    <message>
        <source>Where the provider&apos;s values are found</source>
        <translation>Wo die Werte des Anbieters zu finden sind</translation>
    </message>
    <message>
        <source>&amp;E-mail address</source>
        <translation>E-Mail-Adresse (Ben&amp;utzername)</translation>
    </message>
    <message>
        <source>Account ID (us&amp;er name)</source>
        <translation>Konto-ID (Ben&amp;utzername)</translation>
    </message>
    <message>
        <source>Full host name (us&amp;er name)</source>
        <translation>Voller Hostname (Ben&amp;utzername)</translation>
    </message>
    <message>
        <source>Us&amp;ername (not used)</source>
        <translation>Ben&amp;utzername (nicht benutzt)</translation>
    </message>
    <message>
        <source>To&amp;ken</source>
        <translation>Token (Pass&amp;wort)</translation>
    </message>
    <message>
        <source>Show token</source>
        <translation>Token zeigen</translation>
    </message>
    <message>
        <source>&amp;Key</source>
        <translation>Schlüssel (Pass&amp;wort)</translation>
    </message>
    <message>
        <source>Show key</source>
        <translation>Schlüssel zeigen</translation>
    </message>
    <message>
        <source>Pass&amp;word (not used)</source>
        <translation>Pass&amp;wort (nicht benutzt)</translation>
    </message>
</context>
</TS>
