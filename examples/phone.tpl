${-- An index page that reads on a phone as well as on a desktop, for
     galleria (the file in the icons folder, and the line template=phone.tpl
     in weft.ini). The META line stands before the BODY, where a browser
     takes it into the page's head: it has a phone lay the page out at its
     own width, in place of a desktop's 980 pixels shrunk to fit. The
     albums and the pictures stand in boxes of one width, as many to a row
     as the window has room for. --}
<META NAME="viewport" CONTENT="width=device-width, initial-scale=1">
<STYLE TYPE="text/css">
body { font-family: sans-serif; margin: 12px; }
h1 { font-size: 1.5em; margin: 0.4em 0; }
.entry { display: inline-block; vertical-align: top; width: 160px; margin: 0 8px 16px 0; overflow-wrap: break-word; }
.entry img { max-width: 100%; height: auto; border: 0; }
</STYLE>
<BODY BGCOLOR="#F6F4EE" TEXT="#202020" LINK="#1A4F8A" VLINK="#5A3A7A">
${nav}
<H1>${title}</H1>
${if desc}<P>${desc}</P>${endif}
#if dirLinks
<DIV CLASS="entries">
${list type=thumb dirLinks format="<DIV CLASS='entry'><?A>${nothumb}</A><BR><?A><B>${title}</B></A>{<BR><SMALL>{${desc}<?SP>{[${info}]}}</SMALL>}</DIV>"}
</DIV>
#endif
#if fileLinks
<DIV CLASS="entries">
${list type=thumb fileLinks format="<DIV CLASS='entry'><?A>${nothumb}</A><BR><SMALL><?A>${title}</A></SMALL></DIV>"}
</DIV>
#endif
${pageLinks}
</BODY>
