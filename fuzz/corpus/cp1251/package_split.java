package org . /* x */
  school
  .lab ;
