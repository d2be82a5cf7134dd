# The font files every bundle carries in Contents/Resources/fonts, copied at build time from the
# Debian font packages (scripts/install-deps.sh installs them), with each package's copyright and
# licence file beside them as <package>.copyright. The user-interface layer maps the editors'
# font names to these files (platform/ui/font.h).
#
# Faces and licences:
#   Cantarell Extra Bold  (fonts-cantarell)   SIL Open Font License 1.1
#   Lato Bold, Semibold   (fonts-lato)        SIL Open Font License 1.1
#   DejaVu Sans, Bold     (fonts-dejavu-core) Bitstream Vera Fonts licence with DejaVu changes
#                                             (public domain)
# Cantarell Extra Bold stands in for the heavy face the layouts were drawn with: of the freely
# licensed heavy faces in Debian (Lato Heavy and Black, League Spartan Black and Extra Bold, URW
# Gothic Demi, Inter Black and Extra Bold, Cantarell Extra Bold) its titles, scaled to the
# stages' fixed widths, come out the least tall, and its texts fit every label's box.
set(VORLANO_UI_FONT_SOURCES
  /usr/share/fonts/opentype/cantarell/Cantarell-ExtraBold.otf
  /usr/share/fonts/truetype/lato/Lato-Bold.ttf
  /usr/share/fonts/truetype/lato/Lato-Semibold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
)
set(VORLANO_UI_FONT_PACKAGES fonts-cantarell fonts-lato fonts-dejavu-core)
