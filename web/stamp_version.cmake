# Writes the service worker with the site's version: a digest of every other file of the site, so
# that any change to the page or the module makes browsers fetch the new version.
#   cmake -DTEMPLATE=... -DOUT=... -DFILES="a|b|..." -P stamp_version.cmake
string(REPLACE "|" ";" files "${FILES}")
set(digests "")
foreach(file ${files})
  file(SHA256 ${file} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 ENHANCE_WEB_VERSION)
configure_file(${TEMPLATE} ${OUT} @ONLY)
